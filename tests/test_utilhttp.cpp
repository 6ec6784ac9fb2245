#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "local_http_server.hpp"
#include "temp_folder.hpp"
#include "main_loop.hpp"
#include "utilhttp.hpp"

namespace fs = std::filesystem;
using namespace solv;
using solv::test::HttpReply;
using solv::test::LocalHttpServer;

namespace {

using namespace std::chrono_literals;

// A queue main loop that counts what the workers post to it.
class CountingLoop : public MainLoop {
 public:
  void Post(std::function<void()> task) override {
    ++posted;
    inner.Post(std::move(task));
  }
  void WaitUntil(const std::function<bool()>& done) override { inner.WaitUntil(done); }

  QueueMainLoop inner;
  std::atomic<int> posted{0};
};

// What the component reported, and from which thread.
struct Events {
  int errors = 0;
  std::vector<std::pair<std::string, std::uint64_t>> files;
  std::vector<std::string> strings;
  struct Progress {
    std::uint64_t total, read;
    std::thread::id thread;
  };
  std::vector<Progress> progress;

  void Attach(TUTILHTTP& http, bool stringHandler = true) {
    http.OnError = [this](TUTILHTTP&) { ++errors; };
    http.OnDoneFile = [this](TUTILHTTP&, const std::string& name, std::uint64_t size) {
      files.emplace_back(name, size);
    };
    if (stringHandler) {
      http.OnDoneString = [this](TUTILHTTP&, const std::string& reply) { strings.push_back(reply); };
    }
    http.OnProgress = [this](TUTILHTTP&, std::uint64_t total, std::uint64_t read) {
      progress.push_back({total, read, std::this_thread::get_id()});
    };
  }
  int Reports() const { return errors + static_cast<int>(files.size() + strings.size()); }
};

std::string ReadFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string Pattern(std::size_t size) {
  std::string text(size, '\0');
  for (std::size_t i = 0; i < size; ++i) text[i] = static_cast<char>((i * 7 + i / 251) & 0xFF);
  return text;
}

// A port on 127.0.0.1 where nothing listens.
int ClosedPort() {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof addr;
  ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
  ::close(fd);
  return ntohs(addr.sin_port);
}

class UtilHttpTest : public ::testing::Test {
 protected:
  void SetUp() override {
    target_ = dir_ / "data41.dat";
    http_.Agent = "KVZ1";
    http_.TimeOut = 5000;
    events_.Attach(http_);
  }

  std::string Url(const std::string& path) const { return server_.Host() + path; }

  // Serves the main loop until done() holds; gives up after a while so that a
  // fault never hangs the test.
  bool Serve(const std::function<bool()>& done, std::chrono::milliseconds limit = 20s) {
    std::mutex mutex;
    std::condition_variable cv;
    bool finished = false;
    std::atomic<bool> expired{false};
    std::thread timer([&] {
      std::unique_lock<std::mutex> lock(mutex);
      if (!cv.wait_for(lock, limit, [&] { return finished; })) {
        expired = true;
        loop_.Post([] {});
      }
    });
    loop_.WaitUntil([&] { return done() || expired; });
    {
      std::lock_guard<std::mutex> lock(mutex);
      finished = true;
    }
    cv.notify_all();
    timer.join();
    return done();
  }
  bool ServeUntilIdle() { return Serve([&] { return !http_.Busy(); }); }

  // Waits (without serving the loop) until a worker has posted something.
  bool WaitPosted(int count) {
    for (int i = 0; i < 2000 && loop_.posted < count; ++i) std::this_thread::sleep_for(5ms);
    return loop_.posted >= count;
  }

  // A file download that waits for its worker.
  void Download(const std::string& path) {
    http_.URL = Url(path);
    http_.FileName = target_.string();
    http_.BinaryData = true;
    http_.WaitThread = true;
    http_.GetFile();
  }

  LocalHttpServer server_;
  CountingLoop loop_;
  TUTILHTTP http_{loop_};
  Events events_;
  solv::test::TempFolder folder_{"solvhttp"};
  fs::path dir_ = folder_.Path();
  fs::path target_;
};

// ---------------------------------------------------------------- the request

TEST_F(UtilHttpTest, SendsEveryConfiguredSetting) {
  server_.Route("/tavena/app.php", HttpReply::Ok("KVZ:host|/path/|"));
  http_.URL = "http://" + Url("/tavena/app.php");
  http_.Agent = "KVZ";
  http_.AcceptTypes = "image/gif, image/x-xbitmap, image/jpeg, image/pjpeg, */*";
  http_.UserName = "merelka";
  http_.Password = "pelor";
  http_.Referer = "http://solvenor.example/start";
  http_.UseCache = false;
  http_.GetString();
  ASSERT_TRUE(ServeUntilIdle());

  ASSERT_EQ(server_.RequestCount(), 1u);
  const auto request = server_.Requests()[0];
  EXPECT_EQ(request.method, "GET");
  EXPECT_EQ(request.target, "/tavena/app.php");
  EXPECT_EQ(request.version, "HTTP/1.0");
  EXPECT_EQ(request.Header("User-Agent"), "KVZ");
  EXPECT_EQ(request.Header("Accept"), "image/gif, image/x-xbitmap, image/jpeg, image/pjpeg, */*");
  EXPECT_EQ(request.Header("Authorization"), "Basic bWVyZWxrYTpwZWxvcg==");
  EXPECT_EQ(request.Header("Referer"), "http://solvenor.example/start");
  EXPECT_EQ(request.Header("Pragma"), "no-cache");
  EXPECT_EQ(request.Header("Cache-Control"), "no-cache");
  EXPECT_FALSE(request.HasHeader("Content-Type"));
  EXPECT_TRUE(request.body.empty());
  EXPECT_EQ(events_.strings, std::vector<std::string>{"KVZ:host|/path/|"});
  EXPECT_EQ(http_.LastResult().status, 200);
}

TEST_F(UtilHttpTest, LeavesOutWhatIsNotSet) {
  server_.Route("/", HttpReply::Ok("x"));
  http_.URL = Url("");
  http_.Agent.clear();
  http_.UseCache = true;
  http_.GetString();
  ASSERT_TRUE(ServeUntilIdle());

  ASSERT_EQ(server_.RequestCount(), 1u);
  const auto request = server_.Requests()[0];
  EXPECT_EQ(request.target, "/");
  EXPECT_FALSE(request.HasHeader("User-Agent"));
  EXPECT_FALSE(request.HasHeader("Authorization"));
  EXPECT_FALSE(request.HasHeader("Referer"));
  EXPECT_FALSE(request.HasHeader("Pragma"));
  EXPECT_FALSE(request.HasHeader("Cache-Control"));
  EXPECT_EQ(request.Header("Accept"), "*/*");
}

TEST_F(UtilHttpTest, PostQueryMakesAFormPost) {
  server_.Route("/tavena/app.php", HttpReply::Ok("ERROR"));
  http_.URL = Url("/tavena/app.php");
  http_.PostQuery = "test=1";
  http_.GetString();
  ASSERT_TRUE(ServeUntilIdle());

  ASSERT_EQ(server_.RequestCount(), 1u);
  const auto request = server_.Requests()[0];
  EXPECT_EQ(request.method, "POST");
  EXPECT_EQ(request.version, "HTTP/1.0");
  EXPECT_EQ(request.Header("Content-Type"), "application/x-www-form-urlencoded");
  EXPECT_EQ(request.body, "test=1");
  EXPECT_EQ(events_.strings, std::vector<std::string>{"ERROR"});
}

TEST_F(UtilHttpTest, UrlGivesTheRequestTarget) {
  struct Case {
    std::string url;  // after the host
    bool httpPrefix;
    std::string target;
  };
  const Case cases[] = {
      {"/a/b.php?x=1&y=2", true, "/a/b.php?x=1&y=2"},
      {"", false, "/"},
      {"/pliki/my file.dat", false, "/pliki/my%20file.dat"},
      {"/pliki/a#b.dat", false, "/pliki/a%23b.dat"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    const std::size_t before = server_.RequestCount();
    http_.URL = (c.httpPrefix ? "HTTP://" : "") + Url(c.url);
    http_.GetString();
    ASSERT_TRUE(ServeUntilIdle());
    ASSERT_EQ(server_.RequestCount(), before + 1);
    EXPECT_EQ(server_.Requests().back().target, c.target);
  }
}

// ------------------------------------------------------------ string replies

TEST_F(UtilHttpTest, StringReplies) {
  struct Case {
    const char* name;
    HttpReply reply;
    bool binary;
    bool success;
    int status;
  };
  HttpReply noLength = HttpReply::Ok("KVZ:a|/b/|");
  noLength.contentLength = false;
  HttpReply shortBody = HttpReply::Ok("KVZ:a");
  shortBody.statedLength = 100;
  const Case cases[] = {
      {"plain text", HttpReply::Ok("ERROR"), false, true, 200},
      // The caller judges an error page by its text.
      {"error page", HttpReply::Status(404, "Not Found", "<html>brak</html>"), false, true, 404},
      {"empty reply", HttpReply::Ok(""), false, false, 200},
      {"no length", noLength, false, true, 200},
      {"no length, binary", noLength, true, false, 200},
      {"shorter than stated", shortBody, false, false, 200},
  };
  // Without an OnDoneString handler the reply lands in StringResult.
  http_.OnDoneString = nullptr;
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = "/case" + std::to_string(++n);
    server_.Route(path, c.reply);
    events_.errors = 0;
    http_.URL = Url(path);
    http_.BinaryData = c.binary;
    http_.GetString();
    EXPECT_TRUE(http_.Busy());
    ASSERT_TRUE(ServeUntilIdle());
    EXPECT_EQ(events_.errors, c.success ? 0 : 1);
    EXPECT_EQ(http_.StringResult(), c.success ? c.reply.body : "");
    EXPECT_EQ(http_.LastResult().success, c.success);
    EXPECT_EQ(http_.LastResult().status, c.status);
  }
}

// -------------------------------------------------------------- file replies

TEST_F(UtilHttpTest, FileDownloads) {
  struct Case {
    const char* name;
    std::vector<HttpReply> replies;
    bool binary;
    bool success;
    std::string expected;  // the file's content on success
  };
  const std::string body = Pattern(5000);
  HttpReply noLength = HttpReply::Ok(body);
  noLength.contentLength = false;
  HttpReply shortBody = HttpReply::Ok(body.substr(0, 3000));
  shortBody.statedLength = 5000;
  HttpReply moved = HttpReply::Status(302, "Found", "moved");
  moved.headers = {"Location: /FileDownloads/moved-here"};
  const Case cases[] = {
      {"whole", {HttpReply::Ok(body)}, true, true, body},
      {"empty with length 0", {HttpReply::Ok("")}, true, true, ""},
      {"no length, binary", {noLength}, true, false, ""},
      {"no length, not binary", {noLength}, false, true, body},
      {"shorter than stated", {shortBody}, true, false, ""},
      {"error status", {HttpReply::Status(404, "Not Found", "<html>404</html>")}, true, false, ""},
      {"server error", {HttpReply::Status(500, "Internal Server Error", "oops")}, true, false, ""},
      {"redirect", {moved}, true, true, body},
  };
  server_.Route("/FileDownloads/moved-here", HttpReply::Ok(body));
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    events_ = {};
    events_.Attach(http_);
    // A file that is there already stays whole unless the new one arrives whole.
    { std::ofstream(target_, std::ios::binary) << "old content"; }
    const std::string path = "/FileDownloads/case" + std::to_string(++n);
    server_.Route(path, c.replies);
    http_.URL = Url(path);
    http_.FileName = target_.string();
    http_.BinaryData = c.binary;
    http_.WaitThread = true;
    http_.GetFile();

    EXPECT_FALSE(http_.Busy());
    EXPECT_EQ(events_.Reports(), 1);
    EXPECT_EQ(events_.errors, c.success ? 0 : 1);
    EXPECT_EQ(ReadFile(target_), c.success ? c.expected : "old content");
    if (c.success) {
      ASSERT_EQ(events_.files.size(), 1u);
      EXPECT_EQ(events_.files[0].first, target_.string());
      EXPECT_EQ(events_.files[0].second, c.expected.size());
    }
    EXPECT_FALSE(fs::exists(target_.string() + ".part"));
  }
}

// A limit cuts off a reply stated or sent longer than it, before the body
// is read or as soon as it passes the limit; the file stays as it was.
TEST_F(UtilHttpTest, RepliesLongerThanTheLimitAreCutOff) {
  const std::string body = Pattern(5000);
  HttpReply noLength = HttpReply::Ok(body);
  noLength.contentLength = false;
  HttpReply huge;
  huge.generatedBytes = 100ull << 20;
  const struct {
    const char* name;
    HttpReply reply;
    bool binary;
    std::uint64_t limit;
    bool success;
  } cases[] = {
      {"stated within", HttpReply::Ok(body), true, 5000, true},
      {"stated above", HttpReply::Ok(body), true, 4999, false},
      {"sent above without a stated length", noLength, false, 4000, false},
      {"100 MB stated, limit 1 kB", huge, true, 1000, false},
      {"error page above the limit", HttpReply::Status(404, "Not Found", body), true, 10, false},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    events_ = {};
    events_.Attach(http_);
    { std::ofstream(target_, std::ios::binary) << "old content"; }
    const std::string path = "/Limit/case" + std::to_string(++n);
    server_.Route(path, c.reply);
    http_.MaxBytes = c.limit;
    http_.URL = Url(path);
    http_.FileName = target_.string();
    http_.BinaryData = c.binary;
    http_.WaitThread = true;
    http_.GetFile();
    EXPECT_EQ(events_.errors, c.success ? 0 : 1);
    EXPECT_EQ(http_.LastResult().tooLarge, !c.success && c.reply.status == 200);
    EXPECT_LE(http_.LastResult().bytesRead, c.limit);
    EXPECT_EQ(ReadFile(target_), c.success ? body : "old content");
    EXPECT_FALSE(fs::exists(target_.string() + ".part"));
  }
  // Text replies too.
  server_.Route("/Limit/text", HttpReply::Ok(body));
  http_.MaxBytes = 100;
  http_.URL = Url("/Limit/text");
  http_.GetString();
  ASSERT_TRUE(ServeUntilIdle());
  EXPECT_TRUE(http_.LastResult().tooLarge);
  EXPECT_LE(http_.LastResult().reply.size(), 100u);
}

TEST_F(UtilHttpTest, NewFileIsCreatedOnlyWhenTheDownloadSucceeds) {
  HttpReply shortBody = HttpReply::Ok("abc");
  shortBody.statedLength = 10;
  server_.Route("/short", shortBody);
  server_.Route("/missing", HttpReply::Status(404, "Not Found", "<html>404</html>"));
  for (const char* path : {"/short", "/missing"}) {
    SCOPED_TRACE(path);
    Download(path);
    EXPECT_FALSE(fs::exists(target_));
  }
  EXPECT_EQ(events_.errors, 2);

  server_.Route("/whole", HttpReply::Ok("abc"));
  Download("/whole");
  EXPECT_EQ(ReadFile(target_), "abc");
}

TEST_F(UtilHttpTest, ReplacedFileKeepsItsPermissions) {
  { std::ofstream(target_) << "#!/bin/sh\n"; }
  fs::permissions(target_, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
  server_.Route("/program", HttpReply::Ok("#!/bin/sh\necho new\n"));
  Download("/program");
  ASSERT_EQ(events_.files.size(), 1u);
  EXPECT_EQ(fs::status(target_).permissions() & fs::perms::all,
            fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
}

// ------------------------------------------------------------------ failures

TEST_F(UtilHttpTest, RequestsThatGetNoReplyFail) {
  const std::string refused = "127.0.0.1:" + std::to_string(ClosedPort());
  struct Case {
    std::string url;
  };
  const Case cases[] = {
      {refused + "/data41.dat"},
      {"https://" + Url("/data41.dat")},     // TLS against a plain server
      {"user@" + Url("/data41.dat")},        // no user info smuggled into the host
      {""},
  };
  server_.Route("/data41.dat", HttpReply::Ok("x"));
  http_.TimeOut = 500;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    events_.errors = 0;
    http_.URL = c.url;
    http_.GetString();
    ASSERT_TRUE(ServeUntilIdle());
    EXPECT_EQ(events_.errors, 1);
    EXPECT_TRUE(events_.strings.empty());
  }
}

TEST_F(UtilHttpTest, StalledReplyFailsAfterTheTimeOut) {
  HttpReply stalled = HttpReply::Ok(Pattern(4000));
  stalled.stallAfter = 1000;
  server_.Route("/stalled", stalled);
  http_.TimeOut = 300;
  Download("/stalled");  // returns once the worker gave up
  EXPECT_EQ(events_.errors, 1);
  EXPECT_TRUE(events_.files.empty());
  EXPECT_FALSE(fs::exists(target_));
}

TEST_F(UtilHttpTest, SlowButSteadyDownloadOutlastsTheTimeOut) {
  // Twelve pieces 150 ms apart: far longer in all than the time-out, but
  // data never stops for that long.
  HttpReply slow = HttpReply::Ok(Pattern(1200));
  slow.paceBytes = 100;
  slow.paceDelay = 150ms;
  server_.Route("/slow", slow);
  http_.TimeOut = 1000;
  Download("/slow");
  EXPECT_EQ(events_.errors, 0);
  EXPECT_EQ(ReadFile(target_), slow.body);
}

// -------------------------------------------------------- abort and busy state

TEST_F(UtilHttpTest, AbortDuringAWaitingDownload) {
  HttpReply stalled = HttpReply::Ok(Pattern(10000));
  stalled.stallAfter = 2000;
  server_.Route("/big", stalled);
  http_.TimeOut = 0;
  // The abort arrives as an event served while GetFile waits.
  std::thread presser([&] {
    if (server_.WaitStalled()) loop_.Post([&] { http_.Abort(); });
  });
  Download("/big");
  presser.join();

  EXPECT_FALSE(http_.Busy());
  EXPECT_EQ(events_.errors, 1);
  EXPECT_TRUE(events_.files.empty());
  EXPECT_FALSE(http_.LastResult().success);
  EXPECT_FALSE(fs::exists(target_));
  EXPECT_FALSE(fs::exists(target_.string() + ".part"));
}

TEST_F(UtilHttpTest, AbortedRequestShowsNoMoreProgress) {
  HttpReply stalled = HttpReply::Ok(Pattern(10000));
  stalled.stallAfter = 3000;
  server_.Route("/big", stalled);
  http_.URL = Url("/big");
  http_.GetString();
  ASSERT_TRUE(server_.WaitStalled());
  ASSERT_TRUE(WaitPosted(1));  // progress of the worker waits in the queue
  http_.Abort();
  http_.Abort();
  ASSERT_TRUE(ServeUntilIdle());
  EXPECT_TRUE(events_.progress.empty());
  EXPECT_EQ(events_.errors, 1);
  EXPECT_TRUE(events_.strings.empty());

  // The component serves the next request as usual.
  server_.Route("/next", HttpReply::Ok("next"));
  http_.URL = Url("/next");
  http_.GetString();
  ASSERT_TRUE(ServeUntilIdle());
  EXPECT_EQ(events_.strings, std::vector<std::string>{"next"});
  EXPECT_EQ(events_.errors, 1);
}

TEST_F(UtilHttpTest, SecondRequestWhileBusyIsIgnored) {
  HttpReply stalled = HttpReply::Ok("first reply");
  stalled.stallAfter = 5;
  server_.Route("/first", stalled);
  server_.Route("/second", HttpReply::Ok("second reply"));
  http_.URL = Url("/first");
  http_.GetString();
  ASSERT_TRUE(server_.WaitStalled());

  http_.URL = Url("/second");
  http_.GetString();
  http_.WaitThread = true;
  http_.GetFile();  // returns at once: nothing to wait for
  EXPECT_TRUE(http_.Busy());

  server_.ReleaseStalls();
  ASSERT_TRUE(ServeUntilIdle());
  EXPECT_EQ(events_.strings, std::vector<std::string>{"first reply"});
  EXPECT_EQ(events_.Reports(), 1);
  EXPECT_EQ(server_.RequestCount(), 1u);
}

TEST_F(UtilHttpTest, HandlerMayStartTheNextRequest) {
  server_.Route("/one", HttpReply::Ok("one"));
  server_.Route("/two", HttpReply::Ok("two"));
  std::vector<std::string> replies;
  http_.OnDoneString = [&](TUTILHTTP& sender, const std::string& reply) {
    replies.push_back(reply);
    if (reply == "one") {
      sender.URL = Url("/two");
      sender.GetString();
    }
  };
  http_.URL = Url("/one");
  http_.GetString();
  ASSERT_TRUE(Serve([&] { return replies.size() == 2 && !http_.Busy(); }));
  EXPECT_EQ(replies, (std::vector<std::string>{"one", "two"}));
}

// ------------------------------------------------------------------ progress

TEST_F(UtilHttpTest, ProgressReachesTheMainThreadAndGrows) {
  const std::string body = Pattern(20000);
  HttpReply reply = HttpReply::Ok(body);
  reply.stallAfter = 5000;
  server_.Route("/file", reply);
  // The reply holds at 5000 bytes until the main thread has seen them.
  http_.OnProgress = [&](TUTILHTTP&, std::uint64_t total, std::uint64_t read) {
    events_.progress.push_back({total, read, std::this_thread::get_id()});
    if (read >= 5000) server_.ReleaseStalls();
  };
  Download("/file");

  ASSERT_EQ(events_.files.size(), 1u);
  ASSERT_GE(events_.progress.size(), 2u);
  std::uint64_t last = 0;
  for (const auto& p : events_.progress) {
    EXPECT_EQ(p.thread, std::this_thread::get_id());
    EXPECT_EQ(p.total, body.size());
    EXPECT_GE(p.read, last);
    last = p.read;
  }
  // The held reply was shown before the rest arrived.
  EXPECT_TRUE(std::any_of(events_.progress.begin(), events_.progress.end(),
                          [](const auto& p) { return p.read == 5000; }));
  EXPECT_EQ(last, body.size());
}

TEST_F(UtilHttpTest, ProgressWithoutStatedLengthShowsTotalZero) {
  HttpReply reply = HttpReply::Ok(Pattern(3000));
  reply.contentLength = false;
  server_.Route("/text", reply);
  http_.URL = Url("/text");
  http_.GetString();
  ASSERT_TRUE(ServeUntilIdle());
  ASSERT_FALSE(events_.progress.empty());
  for (const auto& p : events_.progress) EXPECT_EQ(p.total, 0u);
  EXPECT_EQ(events_.progress.back().read, 3000u);
}

// ---------------------------------------------------------------- lifetime

TEST_F(UtilHttpTest, DestroyingABusyComponentIsSafe) {
  HttpReply stalled = HttpReply::Ok(Pattern(10000));
  stalled.stallAfter = 3000;
  server_.Route("/big", stalled);
  Events events;
  auto http = std::make_unique<TUTILHTTP>(loop_);
  events.Attach(*http);
  http->URL = Url("/big");
  http->TimeOut = 0;
  http->GetString();
  ASSERT_TRUE(server_.WaitStalled());
  ASSERT_TRUE(WaitPosted(1));
  http.reset();  // stops and joins its worker
  loop_.inner.RunPending();  // what the worker posted finds the component gone
  EXPECT_EQ(events.Reports(), 0);
  EXPECT_TRUE(events.progress.empty());
}

TEST_F(UtilHttpTest, DestroyedByItsOwnHandler) {
  server_.Route("/x", HttpReply::Ok("x"));
  auto http = std::make_unique<TUTILHTTP>(loop_);
  bool done = false;
  http->OnDoneFile = [&](TUTILHTTP&, const std::string&, std::uint64_t) {
    http.reset();
    done = true;
  };
  http->URL = Url("/x");
  http->FileName = target_.string();
  http->BinaryData = true;
  http->WaitThread = true;
  http->GetFile();  // its wait ends although the component is gone
  EXPECT_TRUE(done);
  EXPECT_EQ(ReadFile(target_), "x");
}

}  // namespace
