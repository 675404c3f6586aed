// A locked storage's round trip (serialise, encrypt, write; read, decrypt, parse) of a record of
// about 10 KB of JSON, against its parts done directly: nlohmann's dump and parse of the same
// document and OpenSSL's AES-128-CBC encryption and decryption of the same bytes. The target is a
// round trip within 1.5x of the parts' sum, printed at the end of the run; "RoundTripAgainstParts"
// measures that ratio in one loop as well.
//
// Each benchmark writes into a directory of its own (bench_support.h): in memory for the round
// trip, so a flush to disk, which no in-memory step can be compared with, does not dominate; on the
// disk for "StorageSave1KBOnDisk", the cost of a small save with its two flushes (the file and its
// folder), and "StorageSave1KBOnDiskUnchanged", a save that finds the file as it would write it
// and leaves it. The settings are made up for the run: these files are thrown away.

#include <benchmark/benchmark.h>

#include <openssl/evp.h>

#include <array>
#include <chrono>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench_support.h"
#include "core/saving/a_save_object.h"
#include "core/saving/json_data_storage.h"
#include "core/saving/storage_settings.h"
#include "platform/serialization/json.h"
#include "platform/serialization/serializer.h"

namespace {

struct Item {
  std::string id;
  int count = 0;
  float value = 0.0f;
  bool owned = false;
  template <class V>
  void Describe(V& v) {
    v("id", id);
    v("count", count);
    v("value", value);
    v("owned", owned);
  }
};

class BenchRecordSO : public zindle::ASaveObject {
 public:
  int lvl = 0;
  std::string name;
  std::vector<Item> items;
  void WriteDefaults() override {
    lvl = 0;
    name.clear();
    items.clear();
  }
  template <class V>
  void Describe(V& v) {
    v("lvl", lvl);
    v("name", name);
    v("items", items);
  }
};

void Fill(BenchRecordSO& record) {
  record.lvl = 137;
  record.name = "striker";
  record.items.clear();
  for (int i = 0; i < 170; ++i) {
    record.items.push_back({"skin_ball_" + std::to_string(i), i * 3, 0.25f * static_cast<float>(i), i % 2 == 0});
  }
}

// A storage leaves a file that already holds the record's bytes alone; a benchmark of the write
// changes the record between saves (two levels of one length, so the file keeps its size).
void Touch(BenchRecordSO& record) { record.lvl = record.lvl == 137 ? 138 : 137; }

struct Fixture {
  Fixture() {
    std::random_device rd;
    std::array<std::uint8_t, 16> salt{};
    for (auto& b : salt) b = static_cast<std::uint8_t>(rd());
    std::string word;
    for (int i = 0; i < 6; ++i) word.push_back(static_cast<char>('a' + rd() % 26));
    zindle::StorageSettings::SetCurrent(zindle::StorageSettings(salt, {{"bench", word}}));
    keyWord = word;

    for (auto& b : key) b = static_cast<unsigned char>(rd());
    for (auto& b : iv) b = static_cast<unsigned char>(rd());

    BenchRecordSO record;
    Fill(record);
    document = engine::json::ToJson(record);
    text = engine::json::Dump(document);
  }

  std::string keyWord;
  unsigned char key[16];
  unsigned char iv[16];
  engine::json::Json document;
  std::string text;
};

Fixture& Shared() {
  static Fixture fixture;
  return fixture;
}

std::size_t EncryptDecrypt(const Fixture& f, std::vector<unsigned char>& cipher, std::vector<unsigned char>& plain) {
  EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
  int n1 = 0;
  int n2 = 0;
  cipher.resize(f.text.size() + 16);
  EVP_EncryptInit_ex(ctx, EVP_aes_128_cbc(), nullptr, f.key, f.iv);
  EVP_EncryptUpdate(ctx, cipher.data(), &n1, reinterpret_cast<const unsigned char*>(f.text.data()),
                    static_cast<int>(f.text.size()));
  EVP_EncryptFinal_ex(ctx, cipher.data() + n1, &n2);
  const int cipherLength = n1 + n2;
  plain.resize(static_cast<std::size_t>(cipherLength));
  EVP_DecryptInit_ex(ctx, EVP_aes_128_cbc(), nullptr, f.key, f.iv);
  EVP_DecryptUpdate(ctx, plain.data(), &n1, cipher.data(), cipherLength);
  EVP_DecryptFinal_ex(ctx, plain.data() + n1, &n2);
  EVP_CIPHER_CTX_free(ctx);
  return static_cast<std::size_t>(n1 + n2);
}

void StorageRoundTrip(benchmark::State& state) {
  Fixture& f = Shared();
  const zindle::bench::BenchDirectory dir("storage", zindle::bench::BenchDirectory::Medium::Memory);
  zindle::JsonDataStorage<BenchRecordSO> storage("bench", f.keyWord, false);
  Fill(*storage.Data());
  for (auto _ : state) {
    Touch(*storage.Data());
    storage.Save();
    storage.Load(true);
    benchmark::DoNotOptimize(storage.Data()->items.size());
  }
  if (storage.LastLoadResult() != zindle::LoadResult::Loaded) state.SkipWithError("the record did not load back");
  state.counters["json_bytes"] = static_cast<double>(f.text.size());
}
BENCHMARK(StorageRoundTrip)->Unit(benchmark::kMicrosecond);

void NlohmannDumpParse(benchmark::State& state) {
  Fixture& f = Shared();
  for (auto _ : state) {
    std::string dumped = f.document.dump();
    auto parsed = engine::json::Json::parse(dumped);
    benchmark::DoNotOptimize(parsed);
  }
}
BENCHMARK(NlohmannDumpParse)->Unit(benchmark::kMicrosecond);

void OpenSslEncryptDecrypt(benchmark::State& state) {
  Fixture& f = Shared();
  std::vector<unsigned char> cipher;
  std::vector<unsigned char> plain;
  for (auto _ : state) benchmark::DoNotOptimize(EncryptDecrypt(f, cipher, plain));
}
BENCHMARK(OpenSslEncryptDecrypt)->Unit(benchmark::kMicrosecond);

// All three in one loop, so the ratio comes from one run on one machine state.
void RoundTripAgainstParts(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  Fixture& f = Shared();
  const zindle::bench::BenchDirectory dir("storage", zindle::bench::BenchDirectory::Medium::Memory);
  zindle::JsonDataStorage<BenchRecordSO> storage("bench", f.keyWord, false);
  Fill(*storage.Data());
  std::vector<unsigned char> cipher;
  std::vector<unsigned char> plain;
  double storageSeconds = 0;
  double partsSeconds = 0;
  for (auto _ : state) {
    Touch(*storage.Data());
    const auto t0 = Clock::now();
    storage.Save();
    storage.Load(true);
    const auto t1 = Clock::now();
    std::string dumped = f.document.dump();
    auto parsed = engine::json::Json::parse(dumped);
    benchmark::DoNotOptimize(parsed);
    benchmark::DoNotOptimize(EncryptDecrypt(f, cipher, plain));
    const auto t2 = Clock::now();
    storageSeconds += std::chrono::duration<double>(t1 - t0).count();
    partsSeconds += std::chrono::duration<double>(t2 - t1).count();
  }
  state.counters["ratio"] = partsSeconds > 0 ? storageSeconds / partsSeconds : 0.0;
  state.counters["target"] = 1.5;
}
BENCHMARK(RoundTripAgainstParts)->Unit(benchmark::kMicrosecond);
ZINDLE_BENCH_AGAINST("StorageRoundTrip", "NlohmannDumpParse + OpenSslEncryptDecrypt", 1.5);

// A save of about 1 KB on the disk ($TMPDIR, or $ZINDLE_BENCH_DATA_DIR): the atomic write flushes
// the file and then its folder, which is most of what it costs. `changed` tells whether the record
// changes between saves; when it does not, the file is read back and compared, not written.
void SaveSmallRecordOnDisk(benchmark::State& state, bool changed) {
  Fixture& f = Shared();
  const zindle::bench::BenchDirectory dir("storage-disk", zindle::bench::BenchDirectory::Medium::Disk);
  zindle::JsonDataStorage<BenchRecordSO> storage("bench", f.keyWord, false);
  Fill(*storage.Data());
  storage.Data()->items.resize(17);
  storage.Save();
  for (auto _ : state) {
    if (changed) Touch(*storage.Data());
    storage.Save();
  }
  state.counters["json_bytes"] = static_cast<double>(engine::json::SerializeText(*storage.Data()).size());
}

void StorageSave1KBOnDisk(benchmark::State& state) { SaveSmallRecordOnDisk(state, true); }
BENCHMARK(StorageSave1KBOnDisk)->Unit(benchmark::kMicrosecond);

void StorageSave1KBOnDiskUnchanged(benchmark::State& state) { SaveSmallRecordOnDisk(state, false); }
BENCHMARK(StorageSave1KBOnDiskUnchanged)->Unit(benchmark::kMicrosecond);

}  // namespace
