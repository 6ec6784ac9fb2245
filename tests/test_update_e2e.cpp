// Whole update runs over real HTTP against a local server, with real RAR
// archives unpacked by the extractor the updater uses.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <sodium.h>
#include <sys/resource.h>

#include <map>

#include "local_http_server.hpp"
#include "main_loop.hpp"
#include "rar_archive.hpp"
#include "rar_fixture.hpp"
#include "temp_folder.hpp"
#include "update_http.hpp"
#include "update_signing.hpp"
#include "updater/update_run.hpp"
#include "updater/update_signature.hpp"

namespace fs = std::filesystem;
using namespace solv;
using solv::test::HttpReply;
using solv::test::LocalHttpServer;

namespace {

const std::string kEndpoint = "/tavena/app_offline/renovo_tavena2010_opp.php";

struct Sink : UpdateSink {
  std::vector<std::string> log;
  std::string description;
  std::uint64_t fileBytes = 0;
  std::function<void()> onFileProgress;
  std::function<void()> onIdle;
  void Log(const std::string& line) override { log.push_back(line); }
  void Description(const std::string& text) override { description = text; }
  void Progress(HttpRole role, std::uint64_t, std::uint64_t read) override {
    if (role != HttpRole::File) return;
    fileBytes = read;
    if (onFileProgress) onFileProgress();
  }
  void Idle() override {
    if (onIdle) onIdle();
  }
  bool Has(const std::string& line) const {
    return std::find(log.begin(), log.end(), line) != log.end();
  }
};

// The largest resident size this process has had, in bytes.
std::uint64_t PeakResidentBytes() {
  rusage usage {};
  ::getrusage(RUSAGE_SELF, &usage);
  return static_cast<std::uint64_t>(usage.ru_maxrss) * 1024;
}

// Memory bounds hold for the plain build; the sanitizers keep freed memory
// aside (quarantine) and so grow with any work.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kMeasuresMemory = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kMeasuresMemory = false;
#else
constexpr bool kMeasuresMemory = true;
#endif
#else
constexpr bool kMeasuresMemory = true;
#endif

// SHA-256 of n 'G' bytes, as the server generates them.
std::string Sha256OfGenerated(std::uint64_t n) {
  crypto_hash_sha256_state state;
  crypto_hash_sha256_init(&state);
  const std::string block(64 * 1024, 'G');
  for (std::uint64_t done = 0; done < n;) {
    const std::size_t piece = static_cast<std::size_t>(std::min<std::uint64_t>(block.size(), n - done));
    crypto_hash_sha256_update(&state, reinterpret_cast<const unsigned char*>(block.data()), piece);
    done += piece;
  }
  unsigned char hash[crypto_hash_sha256_BYTES];
  crypto_hash_sha256_final(&state, hash);
  return ToHex(hash, sizeof hash);
}

class UpdateOverHttp : public ::testing::Test {
 public:
  void SetUp() override {
    http = std::make_unique<UpdateHttp>(loop);
    run = std::make_unique<UpdateRun>(dir, *http, archives, sink, test::TestTrust());
    server.Route(kEndpoint, HttpReply::Ok("OK KVZ:" + server.Host() + "|/files/|"));
  }
  void TearDown() override { server.Stop(); }

  void Write(const std::string& name, const std::string& text) { folder.Write(name, text); }
  std::string Read(const std::string& name) { return folder.Read(name); }
  void Serve(const std::string& name, HttpReply reply) {
    bodies[name] = reply.body;
    server.Route("/files/" + name, reply);
  }
  // The signed list, with the size and hash of what is served for each
  // record when the run starts (or when Publish is called).
  void ServeList(const std::string& lines) { pendingList = lines; }
  void Publish() {
    if (!pendingList) return;
    const std::string lines = *pendingList;
    pendingList.reset();
    ServeSigned(test::ListWithDigests(lines, [&](const std::string& name) -> std::optional<std::string> {
      auto it = bodies.find(name);
      if (it == bodies.end()) return std::nullopt;
      return it->second;
    }));
  }
  void ServeSigned(const std::string& list) {
    server.Route("/files/data41.dat", HttpReply::Ok(list));
    server.Route("/files/data41.sig", HttpReply::Ok(test::SignWithTestKey(list)));
  }
  static HttpReply Archive(const std::vector<rarfix::Entry>& entries) {
    return HttpReply::Ok(rarfix::RarArchive(entries));
  }
  int Hits(const std::string& name) {
    int n = 0;
    for (const auto& r : server.Requests()) n += r.target == "/files/" + name;
    return n;
  }
  UpdateOutcome Start(bool checkOnly) {
    Publish();
    return run->Start("http://" + server.Host(), checkOnly);
  }
  std::vector<std::string> Names() { return folder.Names(); }

  LocalHttpServer server;
  solv::test::TempFolder folder{"solvupdate"};
  fs::path dir = folder.Path();
  QueueMainLoop loop;
  Sink sink;
  RarExtractor archives;
  std::map<std::string, std::string> bodies;
  std::optional<std::string> pendingList;
  std::unique_ptr<UpdateHttp> http;
  std::unique_ptr<UpdateRun> run;
};

}  // namespace

TEST_F(UpdateOverHttp, FullUpdateInstallsArchivesAndPlainFiles) {
  Write("data041.dat", "Solv2010;11\r\nold.htm;1\r\nsame.txt;5\r\n");
  Write("Solv2010", "old program");
  fs::permissions(dir / "Solv2010", fs::perms::owner_all | fs::perms::group_read |
                                        fs::perms::group_exec);
  Write("old.htm", "old page");
  Write("same.txt", "kept");
  ServeList("Solv2010;12;;s.rar\r\nold.htm;2\r\nsame.txt;5\r\n"
                                    "nowy.htm;1|x|n.rar\r\n");
  Serve("s.rar", Archive({rarfix::File("_Solv2010", std::string(5000, 'P'))}));
  Serve("old.htm", HttpReply::Ok("new page"));
  Serve("n.rar", Archive({rarfix::File("_nowy.htm", "strona ąę")}));

  EXPECT_EQ(Start(false), UpdateOutcome::Updated);
  EXPECT_EQ(sink.log, (std::vector<std::string>{
                          "Pobieranie danych ...", "Liczba plików do pobrania: 3",
                          "Pobieram : 1/3 ...", "Pobieram : 2/3 ...", "Pobieram : 3/3 ...",
                          "Sprawdzanie plików ...", "Aktualizacja ...",
                          "Aktualizacja przebiegła prawidłowo", "Koniec"}));
  EXPECT_EQ(sink.description, "Aktualizacja zakończona.");
  EXPECT_EQ(Read("Solv2010"), std::string(5000, 'P'));
  EXPECT_EQ(Read("old.htm"), "new page");
  EXPECT_EQ(Read("nowy.htm"), "strona ąę");
  EXPECT_EQ(Read("same.txt"), "kept");
  EXPECT_EQ(Read("data041.dat"), "Solv2010;12\r\nold.htm;2\r\nsame.txt;5\r\nnowy.htm;1\r\n");
  // The new program keeps the permissions of the file it replaced.
  EXPECT_EQ(fs::status(dir / "Solv2010").permissions() & fs::perms::owner_exec,
            fs::perms::owner_exec);
  EXPECT_EQ(Names(), (std::vector<std::string>{"Solv2010", "data041.dat", "nowy.htm", "old.htm",
                                               "same.txt"}));

  // The three kinds of request present themselves as the server knows them.
  const auto requests = server.Requests();
  ASSERT_EQ(requests.size(), 6u);
  EXPECT_EQ(requests[0].method, "GET");
  EXPECT_EQ(requests[0].target, kEndpoint);
  EXPECT_EQ(requests[0].Header("User-Agent"), "KVZ");
  EXPECT_EQ(requests[1].target, "/files/data41.dat");
  EXPECT_EQ(requests[1].Header("User-Agent"), "KVZ2");
  EXPECT_EQ(requests[2].target, "/files/data41.sig");
  EXPECT_EQ(requests[2].Header("User-Agent"), "KVZ2");
  EXPECT_EQ(requests[3].Header("User-Agent"), "KVZ1");
  for (const auto& r : requests) {
    EXPECT_EQ(r.version, "HTTP/1.0");
    EXPECT_EQ(r.Header("Authorization"), "Basic bWVyZWxrYTpwZWxvcg==");  // merelka:pelor
  }
}

TEST_F(UpdateOverHttp, CheckOnlyPostsTheTestFieldAndFetchesNoFile) {
  Write("data041.dat", "Solv2010;11\r\n");
  ServeList("Solv2010;12;;s.rar;\r\n");
  EXPECT_EQ(Start(true), UpdateOutcome::UpdateNeeded);
  const auto requests = server.Requests();
  ASSERT_EQ(requests.size(), 3u);
  EXPECT_EQ(requests[0].method, "POST");
  EXPECT_EQ(requests[0].body, "test=1");
  EXPECT_EQ(sink.description, "Sprawdzanie zakończone.");
  EXPECT_TRUE(sink.Has("Twój program wymaga aktualizacji..."));
  EXPECT_EQ(Names(), std::vector<std::string>{"data041.dat"});
}

TEST_F(UpdateOverHttp, NothingToUpdate) {
  Write("data041.dat", "Solv2010;12\r\n");
  ServeList("Solv2010;12;P;s.rar\r\n");
  EXPECT_EQ(Start(false), UpdateOutcome::UpToDate);
  EXPECT_EQ(sink.log, (std::vector<std::string>{"Pobieranie danych ...",
                                                "Program nie wymaga aktualizacji", "Koniec"}));
  EXPECT_EQ(Names(), std::vector<std::string>{"data041.dat"});
}

TEST_F(UpdateOverHttp, BrokenDownloadsLeaveTheInstallationAsItWas) {
  auto shortBody = HttpReply::Ok("new");
  shortBody.statedLength = 8;  // as long as the list states, but the body ends early
  auto noLength = HttpReply::Ok("new page");
  noLength.contentLength = false;
  const std::pair<const char*, HttpReply> cases[] = {
      {"short body", shortBody},
      {"no content length", noLength},
      {"error page", HttpReply::Status(404, "Not Found", "<html>brak</html>")},
  };
  for (const auto& [what, reply] : cases) {
    SCOPED_TRACE(what);
    sink.log.clear();
    Write("data041.dat", "page.htm;1\r\n");
    Write("page.htm", "old page");
    Serve("page.htm", HttpReply::Ok("new page"));
    ServeList("page.htm;2\r\n");
    Publish();
    server.Route("/files/page.htm", reply);
    EXPECT_EQ(Start(false), UpdateOutcome::Failed);
    EXPECT_TRUE(sink.Has("Brak połączenia z serwerem"));
    EXPECT_TRUE(sink.Has("Proces aktualizacji przerwany"));
    EXPECT_TRUE(sink.Has("Aktualizacja przebiegła nieprawidłowo"));
    EXPECT_EQ(sink.description, "Aktualizacja przerwana.");
    EXPECT_EQ(Read("page.htm"), "old page");
    EXPECT_EQ(Read("data041.dat"), "page.htm;1\r\n");
    EXPECT_EQ(Names(), (std::vector<std::string>{"data041.dat", "page.htm"}));
  }
}

TEST_F(UpdateOverHttp, ServerListWithoutLengthIsNoAnswer) {
  auto noLength = HttpReply::Ok("Solv2010;12\r\n");
  noLength.contentLength = false;
  Serve("data41.dat", noLength);
  EXPECT_EQ(Start(false), UpdateOutcome::NoAnswer);
  EXPECT_TRUE(sink.Has("Brak połączenia z serwerem"));
  EXPECT_EQ(Names(), std::vector<std::string>{});
}

TEST_F(UpdateOverHttp, ErrorPageReplyStopsBeforeAnyDownload) {
  const std::pair<const char*, HttpReply> cases[] = {
      {"html page", HttpReply::Ok("<html><body>Przerwa techniczna</body></html>")},
      {"ERROR", HttpReply::Ok("ERROR")},
      {"server error", HttpReply::Status(500, "Internal Server Error", "oops")},
  };
  for (const auto& [what, reply] : cases) {
    SCOPED_TRACE(what);
    const std::size_t before = server.RequestCount();
    server.Route(kEndpoint, reply);
    EXPECT_EQ(Start(false), UpdateOutcome::NoAnswer);
    EXPECT_EQ(sink.description, "Aktualizacja przerwana.");
    EXPECT_EQ(server.RequestCount(), before + 1);
  }
}

TEST_F(UpdateOverHttp, NoServerMeansNoConnection) {
  const std::string host = server.Host();
  server.Stop();
  EXPECT_EQ(run->Start("http://" + host, false), UpdateOutcome::NoAnswer);
  EXPECT_EQ(sink.log, (std::vector<std::string>{"Brak połączenia z serwerem",
                                                "Proces aktualizacji przerwany"}));
}

TEST_F(UpdateOverHttp, AbortDuringADownloadKeepsTheLocalList) {
  Write("data041.dat", "a.txt;1\r\nb.txt;1\r\n");
  Write("a.txt", "old a");
  ServeList("a.txt;2\r\nb.txt;2\r\n");
  auto stalled = HttpReply::Ok(std::string(20000, 'a'));
  stalled.stallAfter = 3000;
  Serve("a.txt", stalled);
  Serve("b.txt", HttpReply::Ok("new b"));
  // "Przerwij" as the window presses it once the download has begun.
  sink.onFileProgress = [&] {
    http->Abort();
    run->Abort();
  };
  EXPECT_EQ(Start(false), UpdateOutcome::Failed);
  EXPECT_GT(sink.fileBytes, 0u);
  EXPECT_EQ(Hits("b.txt"), 0);
  EXPECT_TRUE(sink.Has("Operacja przerwana"));
  EXPECT_EQ(sink.description, "Aktualizacja przerwana.");
  EXPECT_EQ(Read("a.txt"), "old a");
  EXPECT_EQ(Read("data041.dat"), "a.txt;1\r\nb.txt;1\r\n");
  EXPECT_EQ(Names(), (std::vector<std::string>{"a.txt", "data041.dat"}));
}

TEST_F(UpdateOverHttp, DamagedArchiveIsDownloadedAgain) {
  Write("data041.dat", "Solv2010;1\r\n");
  Write("Solv2010", "old program");
  rarfix::Entry damaged = rarfix::File("_Solv2010", "new program");
  damaged.damaged = true;
  Serve("s.rar", Archive({rarfix::File("_Solv2010", "new program")}));
  // The first answer is not what was published: it is fetched again.
  server.Route("/files/s.rar", std::vector{Archive({damaged}), Archive({rarfix::File("_Solv2010", "new program")})});
  ServeList("Solv2010;2;;s.rar\r\n");
  EXPECT_EQ(Start(false), UpdateOutcome::Updated);
  EXPECT_EQ(Hits("s.rar"), 2);
  EXPECT_TRUE(sink.Has("Uszkodzony plik - pobieram ponownie"));
  EXPECT_EQ(Read("Solv2010"), "new program");
  EXPECT_EQ(Names(), (std::vector<std::string>{"Solv2010", "data041.dat"}));
}

// An archive that is what the signed list names but does not unpack was
// published damaged: fetching it again would give the same bytes.
TEST_F(UpdateOverHttp, APublishedArchiveThatDoesNotUnpackFailsTheRun) {
  Write("data041.dat", "Solv2010;1\r\n");
  Write("Solv2010", "old program");
  rarfix::Entry damaged = rarfix::File("_Solv2010", "new program");
  damaged.damaged = true;
  Serve("s.rar", Archive({damaged}));
  ServeList("Solv2010;2;;s.rar\r\n");
  EXPECT_EQ(Start(false), UpdateOutcome::Failed);
  EXPECT_EQ(Hits("s.rar"), 1);
  EXPECT_TRUE(sink.Has("Plik s.rar jest uszkodzony - nie można go rozpakować"));
  EXPECT_EQ(Read("Solv2010"), "old program");
  EXPECT_EQ(Read("data041.dat"), "Solv2010;1\r\n");
  EXPECT_EQ(Names(), (std::vector<std::string>{"Solv2010", "data041.dat"}));
}

TEST_F(UpdateOverHttp, ArchiveEntryLeavingTheFolderFailsTheRun) {
  Write("data041.dat", "Solv2010;1\r\n");
  ServeList("Solv2010;2;;s.rar\r\n");
  Serve("s.rar", Archive({rarfix::File("../_evil", "x"), rarfix::File("_Solv2010", "new")}));
  EXPECT_EQ(Start(false), UpdateOutcome::Failed);
  EXPECT_FALSE(fs::exists(dir.parent_path() / "_evil"));
  EXPECT_EQ(Read("data041.dat"), "Solv2010;1\r\n");
  EXPECT_EQ(Names(), std::vector<std::string>{"data041.dat"});
}

// The list and the files as the network delivers them are checked against
// the publisher's signature: anything changed on the way installs nothing.
TEST_F(UpdateOverHttp, TamperedListsAndFilesInstallNothing) {
  const struct {
    const char* what;
    std::function<void(UpdateOverHttp&)> tamper;
    const char* message;
  } cases[] = {
      {"file", [](UpdateOverHttp& t) { t.server.Route("/files/s.rar", Archive({rarfix::File("_Solv2010", "evil")})); },
       "Plik s.rar nie zgadza się z listą aktualizacji (rozmiar albo suma kontrolna) - aktualizacja odrzucona"},
      {"list", [](UpdateOverHttp& t) {
         t.server.Route("/files/data41.dat", HttpReply::Ok("Solv2010;3;;s.rar;4;" + std::string(64, '0') + "\r\n"));
       },
       "Lista plików aktualizacji nie ma poprawnego podpisu - aktualizacja odrzucona"},
      {"no signature", [](UpdateOverHttp& t) { t.server.Route("/files/data41.sig", HttpReply::Status(404, "Not Found")); },
       "Lista plików aktualizacji nie ma poprawnego podpisu - aktualizacja odrzucona"},
      {"wrong signature",
       [](UpdateOverHttp& t) {
         t.server.Route("/files/data41.sig", HttpReply::Ok(SignUpdateList("x", MakeUpdateKeyPair().secretKey)));
       },
       "Lista plików aktualizacji nie ma poprawnego podpisu - aktualizacja odrzucona"},
      {"wrong size", [](UpdateOverHttp& t) {
         t.ServeSigned("Solv2010;2;;s.rar;7;" + Sha256Hex(t.bodies["s.rar"]) + "\r\n");
       },
       "Plik s.rar jest większy, niż podaje lista aktualizacji - pobieranie przerwane"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    sink.log.clear();
    Write("data041.dat", "Solv2010;1\r\n");
    Write("Solv2010", "old program");
    Serve("s.rar", Archive({rarfix::File("_Solv2010", "new program")}));
    ServeList("Solv2010;2;;s.rar\r\n");
    Publish();
    c.tamper(*this);
    EXPECT_EQ(Start(false), UpdateOutcome::Failed);
    EXPECT_TRUE(sink.Has(c.message));
    EXPECT_EQ(sink.description, "Aktualizacja przerwana.");
    EXPECT_EQ(Read("Solv2010"), "old program");
    EXPECT_EQ(Read("data041.dat"), "Solv2010;1\r\n");
    EXPECT_EQ(Names(), (std::vector<std::string>{"Solv2010", "data041.dat"}));
  }
}

TEST_F(UpdateOverHttp, PlainHttpIsRefusedUnlessAllowed) {
  run = std::make_unique<UpdateRun>(dir, *http, archives, sink, test::TestTrust(false));
  EXPECT_EQ(Start(false), UpdateOutcome::NoAnswer);
  EXPECT_EQ(server.RequestCount(), 0u);
  EXPECT_TRUE(sink.Has("Połączenie bez szyfrowania (http) jest wyłączone - aktualizacja przerwana"));
}

TEST_F(UpdateOverHttp, AnArchiveWritingTheUsersReturnIsRefused) {
  fs::create_directories(dir / "SAVE");
  Write("SAVE/1.i10", "[MAIN]\r\nPIT=PIT37\r\n");
  Write("Solv2010", "old program");
  Serve("s.rar", Archive({rarfix::File("_Solv2010", "new"), rarfix::File("SAVE/1.i10", "[MAIN]\r\n")}));
  ServeList("Solv2010;2;;s.rar\r\n");
  EXPECT_EQ(Start(false), UpdateOutcome::Failed);
  EXPECT_TRUE(sink.Has("Niedozwolona nazwa pliku w archiwum s.rar: SAVE/1.i10"));
  EXPECT_EQ(Read("SAVE/1.i10"), "[MAIN]\r\nPIT=PIT37\r\n");
  EXPECT_EQ(Read("Solv2010"), "old program");
  EXPECT_EQ(Names(), (std::vector<std::string>{"SAVE", "Solv2010"}));
}

// A large download streams to the disk: the process does not grow with it.
TEST_F(UpdateOverHttp, A200MegabyteDownloadKeepsMemorySmall) {
  constexpr std::uint64_t kSize = 200ull << 20;
  HttpReply big;
  big.generatedBytes = kSize;
  server.Route("/files/big.bin", big);
  ServeSigned("big.bin;1;;;" + std::to_string(kSize) + ";" + Sha256OfGenerated(kSize) + "\r\n");
  const std::uint64_t before = PeakResidentBytes();
  EXPECT_EQ(Start(false), UpdateOutcome::Updated);
  EXPECT_EQ(fs::file_size(dir / "big.bin"), kSize);
  const std::uint64_t growth = PeakResidentBytes() - before;
  RecordProperty("peak_memory_growth_bytes", std::to_string(growth));
  if (kMeasuresMemory) {
    EXPECT_LT(growth, 32ull << 20);
  }
  EXPECT_EQ(Names(), (std::vector<std::string>{"big.bin", "data041.dat"}));
}

// A server that sends more than the list states is cut off at once.
TEST_F(UpdateOverHttp, AFileLargerThanTheListStatesIsCutOff) {
  HttpReply big;
  big.generatedBytes = 200ull << 20;
  server.Route("/files/big.bin", big);
  ServeSigned("big.bin;1;;;1000;" + Sha256OfGenerated(1000) + "\r\n");
  const std::uint64_t before = PeakResidentBytes();
  EXPECT_EQ(Start(false), UpdateOutcome::Failed);
  EXPECT_TRUE(sink.Has("Plik big.bin jest większy, niż podaje lista aktualizacji - pobieranie przerwane"));
  EXPECT_EQ(Hits("big.bin"), 1 + UpdateRun::kMaxRedownloads);
  EXPECT_LT(sink.fileBytes, 1001u);
  if (kMeasuresMemory) {
    EXPECT_LT(PeakResidentBytes() - before, 32ull << 20);
  }
  EXPECT_EQ(Names(), std::vector<std::string>{});
}

// Thousands of entries unpack in one pass each; "Przerwij" stops them at
// the next entry and nothing is installed.
TEST_F(UpdateOverHttp, ManyEntriesUnpackInOnePassAndStopOnAbort) {
  std::vector<rarfix::Entry> entries{rarfix::File("_Solv2010", "new program")};
  for (int i = 0; i < 4000; ++i) entries.push_back(rarfix::File("pomoc/" + std::to_string(i) + ".htm", "s"));
  Serve("s.rar", Archive(entries));
  ServeList("Solv2010;2;;s.rar\r\n");
  int idle = 0;
  sink.onIdle = [&] { ++idle; };
  EXPECT_EQ(Start(false), UpdateOutcome::Updated);
  EXPECT_EQ(idle, 4001);
  EXPECT_EQ(Read("Solv2010"), "new program");
  EXPECT_EQ(std::distance(fs::directory_iterator(dir / "pomoc"), fs::directory_iterator()), 4000);

  fs::remove_all(dir / "pomoc");
  Write("data041.dat", "Solv2010;1\r\n");
  Write("Solv2010", "old program");
  sink.log.clear();
  idle = 0;
  sink.onIdle = [&] {
    if (++idle == 100) run->Abort();
  };
  EXPECT_EQ(Start(false), UpdateOutcome::Failed);
  EXPECT_EQ(idle, 100);
  EXPECT_TRUE(sink.Has("Operacja przerwana"));
  EXPECT_EQ(Read("Solv2010"), "old program");
  EXPECT_EQ(Names(), (std::vector<std::string>{"Solv2010", "data041.dat"}));
}
