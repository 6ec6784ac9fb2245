// Whole update runs over real HTTP against a local server, with real RAR
// archives unpacked by the extractor the updater uses.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "local_http_server.hpp"
#include "main_loop.hpp"
#include "rar_archive.hpp"
#include "rar_fixture.hpp"
#include "temp_folder.hpp"
#include "update_http.hpp"
#include "updater/update_run.hpp"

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
  void Log(const std::string& line) override { log.push_back(line); }
  void Description(const std::string& text) override { description = text; }
  void Progress(HttpRole role, std::uint64_t, std::uint64_t read) override {
    if (role != HttpRole::File) return;
    fileBytes = read;
    if (onFileProgress) onFileProgress();
  }
  bool Has(const std::string& line) const {
    return std::find(log.begin(), log.end(), line) != log.end();
  }
};

class UpdateOverHttp : public ::testing::Test {
 protected:
  void SetUp() override {
    http = std::make_unique<UpdateHttp>(loop, dir);
    run = std::make_unique<UpdateRun>(dir, *http, archives, sink);
    server.Route(kEndpoint, HttpReply::Ok("OK KVZ:" + server.Host() + "|/files/|"));
  }
  void TearDown() override { server.Stop(); }

  void Write(const std::string& name, const std::string& text) { folder.Write(name, text); }
  std::string Read(const std::string& name) { return folder.Read(name); }
  void Serve(const std::string& name, HttpReply reply) { server.Route("/files/" + name, reply); }
  static HttpReply Archive(const std::vector<rarfix::Entry>& entries) {
    return HttpReply::Ok(rarfix::RarArchive(entries));
  }
  int Hits(const std::string& name) {
    int n = 0;
    for (const auto& r : server.Requests()) n += r.target == "/files/" + name;
    return n;
  }
  UpdateOutcome Start(bool checkOnly) { return run->Start(server.Host(), checkOnly); }
  std::vector<std::string> Names() { return folder.Names(); }

  LocalHttpServer server;
  solv::test::TempFolder folder{"solvupdate"};
  fs::path dir = folder.Path();
  QueueMainLoop loop;
  Sink sink;
  RarExtractor archives;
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
  Serve("data41.dat", HttpReply::Ok("Solv2010;12;;s.rar\r\nold.htm;2\r\nsame.txt;5\r\n"
                                    "nowy.htm;1|x|n.rar\r\n"));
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
  ASSERT_EQ(requests.size(), 5u);
  EXPECT_EQ(requests[0].method, "GET");
  EXPECT_EQ(requests[0].target, kEndpoint);
  EXPECT_EQ(requests[0].Header("User-Agent"), "KVZ");
  EXPECT_EQ(requests[1].Header("User-Agent"), "KVZ2");
  EXPECT_EQ(requests[2].Header("User-Agent"), "KVZ1");
  for (const auto& r : requests) {
    EXPECT_EQ(r.version, "HTTP/1.0");
    EXPECT_EQ(r.Header("Authorization"), "Basic bWVyZWxrYTpwZWxvcg==");  // merelka:pelor
  }
}

TEST_F(UpdateOverHttp, CheckOnlyPostsTheTestFieldAndFetchesNoFile) {
  Write("data041.dat", "Solv2010;11\r\n");
  Serve("data41.dat", HttpReply::Ok("Solv2010;12;;s.rar;\r\n"));
  EXPECT_EQ(Start(true), UpdateOutcome::UpdateNeeded);
  const auto requests = server.Requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].method, "POST");
  EXPECT_EQ(requests[0].body, "test=1");
  EXPECT_EQ(sink.description, "Sprawdzanie zakończone.");
  EXPECT_TRUE(sink.Has("Twój program wymaga aktualizacji..."));
  EXPECT_EQ(Names(), std::vector<std::string>{"data041.dat"});
}

TEST_F(UpdateOverHttp, NothingToUpdate) {
  Write("data041.dat", "Solv2010;12\r\n");
  Serve("data41.dat", HttpReply::Ok("Solv2010;12;P;s.rar\r\n"));
  EXPECT_EQ(Start(false), UpdateOutcome::UpToDate);
  EXPECT_EQ(sink.log, (std::vector<std::string>{"Pobieranie danych ...",
                                                "Program nie wymaga aktualizacji", "Koniec"}));
  EXPECT_EQ(Names(), std::vector<std::string>{"data041.dat"});
}

TEST_F(UpdateOverHttp, BrokenDownloadsLeaveTheInstallationAsItWas) {
  auto shortBody = HttpReply::Ok("new page");
  shortBody.statedLength = 100;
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
    Serve("data41.dat", HttpReply::Ok("page.htm;2\r\n"));
    Serve("page.htm", reply);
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
  EXPECT_EQ(run->Start(host, false), UpdateOutcome::NoAnswer);
  EXPECT_EQ(sink.log, (std::vector<std::string>{"Brak połączenia z serwerem",
                                                "Proces aktualizacji przerwany"}));
}

TEST_F(UpdateOverHttp, AbortDuringADownloadKeepsTheLocalList) {
  Write("data041.dat", "a.txt;1\r\nb.txt;1\r\n");
  Write("a.txt", "old a");
  Serve("data41.dat", HttpReply::Ok("a.txt;2\r\nb.txt;2\r\n"));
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
  server.Route("/files/s.rar", std::vector{Archive({damaged}), Archive({rarfix::File("_Solv2010", "new program")})});
  Serve("data41.dat", HttpReply::Ok("Solv2010;2;;s.rar\r\n"));
  EXPECT_EQ(Start(false), UpdateOutcome::Updated);
  EXPECT_EQ(Hits("s.rar"), 2);
  EXPECT_TRUE(sink.Has("Uszkodzony plik - pobieram ponownie"));
  EXPECT_EQ(Read("Solv2010"), "new program");
  EXPECT_EQ(Names(), (std::vector<std::string>{"Solv2010", "data041.dat"}));
}

TEST_F(UpdateOverHttp, ArchiveThatStaysDamagedFailsTheRun) {
  Write("data041.dat", "Solv2010;1\r\n");
  Write("Solv2010", "old program");
  rarfix::Entry damaged = rarfix::File("_Solv2010", "new program");
  damaged.damaged = true;
  Serve("s.rar", Archive({damaged}));
  Serve("data41.dat", HttpReply::Ok("Solv2010;2;;s.rar\r\n"));
  EXPECT_EQ(Start(false), UpdateOutcome::Failed);
  EXPECT_EQ(Hits("s.rar"), 1 + UpdateRun::kMaxRedownloads);
  EXPECT_EQ(Read("Solv2010"), "old program");
  EXPECT_EQ(Read("data041.dat"), "Solv2010;1\r\n");
  EXPECT_EQ(Names(), (std::vector<std::string>{"Solv2010", "data041.dat"}));
}

TEST_F(UpdateOverHttp, ArchiveEntryLeavingTheFolderFailsTheRun) {
  Write("data041.dat", "Solv2010;1\r\n");
  Serve("data41.dat", HttpReply::Ok("Solv2010;2;;s.rar\r\n"));
  Serve("s.rar", Archive({rarfix::File("../_evil", "x"), rarfix::File("_Solv2010", "new")}));
  EXPECT_EQ(Start(false), UpdateOutcome::Failed);
  EXPECT_FALSE(fs::exists(dir.parent_path() / "_evil"));
  EXPECT_EQ(Read("data041.dat"), "Solv2010;1\r\n");
  EXPECT_EQ(Names(), std::vector<std::string>{"data041.dat"});
}
