// The command line of `zindle play`. Input: the arguments after the program's name, each ended by
// a zero byte. The line is refused (an exit status and its message) or gives options that, written
// as a command line again, read to the same options.

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "content/play/play_options.h"
#include "fuzz/fuzz_support.h"

namespace {

using zindle::content::PlayCommandLine;
using zindle::content::PlayOptions;

PlayCommandLine Read(const std::vector<std::string>& args, std::string& out, std::string& err) {
  std::vector<const char*> argv{"zindle"};
  for (const std::string& a : args) argv.push_back(a.c_str());
  std::ostringstream outStream;
  std::ostringstream errStream;
  PlayCommandLine line =
      zindle::content::ReadPlayCommandLine(static_cast<int>(argv.size()), argv.data(), outStream, errStream);
  out = outStream.str();
  err = errStream.str();
  return line;
}

// The options as `zindle play` is given them, each value joined to its option so that one that
// starts with '-' stays a value.
std::vector<std::string> Write(const PlayOptions& options) {
  std::vector<std::string> args{"play"};
  if (!options.data.empty()) args.push_back("--data=" + options.data);
  args.push_back("--seed=" + std::to_string(options.seed));
  if (options.realtime) args.push_back("--realtime");
  if (options.clockOffsetTicks) args.push_back("--clock-offset=" + options.clockOffset);
  if (options.startTimeTicks) args.push_back("--start-time=" + options.startTime);
  if (!options.remote.empty()) args.push_back("--remote=" + options.remote);
  if (!options.openWindow.empty()) args.push_back("--open-window=" + options.openWindow);
  args.push_back("--levels=" + std::to_string(options.levels));
  return args;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::MuteLog();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> args;
  std::string current;
  for (std::size_t i = 0; i < size; ++i) {
    if (data[i] == 0) {
      args.push_back(current);
      current.clear();
    } else {
      current.push_back(static_cast<char>(data[i]));
    }
  }
  if (!current.empty()) args.push_back(current);

  std::string out;
  std::string err;
  const PlayCommandLine line = Read(args, out, err);
  if (!line.options) {
    if (line.status == 0 && out.empty()) fuzz::Fail("a line was refused with status 0 and no help");
    if (line.status != 0 && err.empty()) fuzz::Fail("a line was refused without a message");
    return 0;
  }
  if (line.status != 0) fuzz::Fail("options came with a failing status");
  const std::vector<std::string> written = Write(*line.options);
  const PlayCommandLine again = Read(written, out, err);
  if (!again.options) fuzz::Fail("the options written as a line are refused: " + err);
  if (!(*again.options == *line.options)) {
    std::string joined;
    for (const std::string& a : written) joined += " '" + a + "'";
    fuzz::Fail("written as a line and read again, the options changed:" + joined);
  }
  return 0;
}
