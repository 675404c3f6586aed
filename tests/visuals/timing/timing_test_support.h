#pragma once
// Drives a TimeControler by a list of frame times and writes down its outputs and events.

#include <string>
#include <vector>

#include "visuals/timing/time_controler.h"

namespace visualstest {

struct Run {
  std::vector<float> outputs;
  // One line per update: the events it raised, e.g. "2:ProcessEnd,ProgressCompleted,TIMING".
  std::vector<std::string> events;
};

inline const char* EventName(zindle::visuals::BasicT::ActionTypes type) {
  using A = zindle::visuals::BasicT::ActionTypes;
  switch (type) {
    case A::FirstTimeDelayStart:
      return "FirstTimeDelayStart";
    case A::ProgressStart:
      return "ProgressStart";
    case A::ProcessEnd:
      return "ProcessEnd";
    case A::ProgressCompleted:
      return "ProgressCompleted";
  }
  return "?";
}

inline Run Drive(zindle::visuals::TimeControler& timing, const std::vector<float>& deltas) {
  Run run;
  std::string current;
  auto note = [&current](const std::string& what) { current += (current.empty() ? "" : ",") + what; };
  timing.Action().Add(engine::Delegate<void(zindle::visuals::BasicT::ActionTypes)>(
      &run, 1, [&note](zindle::visuals::BasicT::ActionTypes type) { note(EventName(type)); }));
  timing.TIMING_COMPETED = [&note] { note("TIMING"); };
  for (std::size_t i = 0; i < deltas.size(); ++i) {
    current.clear();
    run.outputs.push_back(timing.Update(deltas[i]));
    if (!current.empty()) run.events.push_back(std::to_string(i + 1) + ":" + current);
  }
  timing.Action().Clear();
  timing.TIMING_COMPETED = nullptr;
  return run;
}

// A linear timing of one-second loops over (0, 1), as the tables assume.
inline zindle::visuals::TimeControler LinearTiming(int loops) {
  zindle::visuals::TimeControler t;
  t.EaseFunction = zindle::visuals::TimeControler::EaseFunctions::Linear;
  t.Loops = loops;
  return t;
}

}  // namespace visualstest
