#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <future>
#include <thread>

#include "platform/device/control_directory.h"
#include "platform/device/control_listener.h"
#include "platform/device/control_server.h"
#include "platform/device/screen.h"
#include "platform/device/tray.h"
// The socket test speaks to the control through the C library's own sockets,
// so it takes the window and tray areas only, not the device's socket library.
#include "platform/tray/tray.h"
#include "platform/windows/windowing.h"

namespace {

using namespace std::chrono_literals;
using orvix::device::ControlLimits;
using orvix::device::ControlListener;
using orvix::device::ControlReply;
using orvix::device::DeviceControl;

ControlReply Control(const std::string& line) {
  orvix::platform::RegisterDeviceControlCommands();
  return DeviceControl::Instance().Execute(line);
}

TEST(ControlProtocol, WordsAndQuoting) {
  struct Case {
    std::string line;
    std::vector<std::string> words;
  } cases[] = {
      {"post RFB \"RFB Server\" 0x7FFF", {"post", "RFB", "RFB Server", "0x7FFF"}},
      {"  set  1003 \"\"  ", {"set", "1003", ""}},
      {"type 1 \"a \\\"b\\\" \\\\ c\\nd\"", {"type", "1", "a \"b\" \\ c\nd"}},
      {"", {}},
  };
  for (const Case& c : cases) {
    std::string error;
    auto words = orvix::device::SplitWords(c.line, &error);
    ASSERT_TRUE(words) << c.line << ": " << error;
    EXPECT_EQ(*words, c.words) << c.line;
    // Quoting each word and splitting again gives the words back.
    std::string rebuilt;
    for (const auto& w : c.words) rebuilt += orvix::device::QuoteWord(w) + " ";
    EXPECT_EQ(*orvix::device::SplitWords(rebuilt, &error), c.words) << rebuilt;
  }
  std::string error;
  EXPECT_FALSE(orvix::device::SplitWords("set 1 \"open", &error));
  EXPECT_FALSE(orvix::device::SplitWords("set 1 \"\\q\"", &error));

  EXPECT_EQ(orvix::device::ParseNumber("0x7FFF"), 0x7FFF);
  EXPECT_EQ(orvix::device::ParseNumber("-5"), -5);
  EXPECT_EQ(orvix::device::ParseNumber("0xFFFFFFFF"), 0xFFFFFFFFll);
  EXPECT_FALSE(orvix::device::ParseNumber("0x100000000"));
  EXPECT_FALSE(orvix::device::ParseNumber("12abc"));
  EXPECT_FALSE(orvix::device::ParseNumber(""));
}

// A reason that repeats a word of the command must not break the reply's
// framing: a word holding "\nok\n" would otherwise add a status line.
TEST(ControlProtocol, AReplyIsOneReplyOnTheWire) {
  struct Case {
    std::string line;
    std::string wire;
  } cases[] = {
      {"\"\\nok\\n\"", "error: unknown command '\\nok\\n'; try help\n"},
      {"draw \"1\\nok\" 0 0 0 000000", "error: not a number: 1\\nok\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(Control(c.line).Wire(), c.wire) << c.line;
  EXPECT_EQ(ControlReply::Ok({"a\nb", "c"}).Wire(), "a\\nb\nc\nok\n");
}

TEST(DeviceControlCommands, BadCommandsAreRefusedAndChangeNothing) {
  auto& screen = orvix::device::Screen::Instance();
  ASSERT_TRUE(screen.Configure({240, 320, 32}));
  screen.FillRect(0, 0, 240, 320, 0x123456);
  struct Case {
    std::string line;
    std::string error;  // a part of the reason
  } cases[] = {
      {"bogus", "unknown command"},
      {"", "empty command"},
      {"draw 0 0 10", "usage: draw"},
      {"draw 0 0 10 10 red", "not a colour"},
      {"draw 0 0 -1 10 FF0000", "must not be negative"},
      {"draw x 0 10 10 FF0000", "not a number"},
      {"turn now", "usage: turn"},
      {"load /nonexistent.ppm", "cannot open"},
      {"post NoSuchClass \"No Title\" 0x7FFF", "no window"},
      {"post RFB \"RFB Server\" WM_USER", "not a 32-bit number"},
      {"tap 4242", "no tray icon"},
      {"tap 5000 sideways", "usage: tap"},
      {"press 1", "no dialog is visible"},
      {"events now", "usage: events"},
  };
  for (const Case& c : cases) {
    ControlReply reply = Control(c.line);
    EXPECT_FALSE(reply.ok()) << c.line;
    EXPECT_NE(reply.error.find(c.error), std::string::npos) << c.line << " -> " << reply.error;
  }
  auto g = screen.Geometry();
  EXPECT_EQ(g.width, 240);
  EXPECT_EQ(screen.ReadPixels(0, 0, 240, 320), std::vector<uint32_t>(240 * 320, 0x123456));
}

TEST(DeviceControlCommands, ScreenCommands) {
  auto& screen = orvix::device::Screen::Instance();
  ASSERT_TRUE(screen.Configure({240, 320, 32}));
  EXPECT_EQ(Control("screen").lines, std::vector<std::string>{"screen 240x320x32 portrait"});
  EXPECT_EQ(Control("turn").lines, std::vector<std::string>{"screen 320x240x32 landscape"});
  ASSERT_TRUE(Control("draw 10 20 2 1 FF8000").ok());
  EXPECT_EQ(screen.GetPixel(10, 20), 0xFF8000u);
  EXPECT_EQ(screen.GetPixel(11, 20), 0xFF8000u);

  char dir[] = "/tmp/orvix-picture-XXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  std::string file = std::string(dir) + "/p.ppm";
  {
    std::ofstream out(file, std::ios::binary);
    out << "P6\n# two pixels\n2 1\n255\n";
    out.write("\xff\x00\x00\x00\x00\xff", 6);
  }
  ControlReply loaded = Control("load " + file + " 5 6");
  ASSERT_TRUE(loaded.ok()) << loaded.error;
  EXPECT_EQ(screen.GetPixel(5, 6), 0xFF0000u);
  EXPECT_EQ(screen.GetPixel(6, 6), 0x0000FFu);
  {
    std::ofstream out(file, std::ios::binary);
    out << "P6\n2 2\n255\n" << std::string(6, 'x');  // half the pixels
  }
  EXPECT_NE(Control("load " + file).error.find("ends early"), std::string::npos);
  unlink(file.c_str());
  rmdir(dir);
}

std::atomic<LPARAM> g_lParam{0};
std::atomic<WPARAM> g_wParam{0};

LRESULT CALLBACK MarkProc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
  if (m == 0x7FFF) {
    g_wParam = wp;
    g_lParam = lp;
  }
  return DefWindowProcW(w, m, wp, lp);
}

// A settings-like dialog: adds a tray icon, hides at start, a tap shows and
// hides it, field changes are counted.
std::atomic<int> g_changes{0};
BOOL CALLBACK TrayDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG: {
      NOTIFYICONDATA icon{};
      icon.cbSize = sizeof icon;
      icon.hWnd = dialog;
      icon.uID = 5000;
      icon.uFlags = NIF_MESSAGE;
      icon.uCallbackMessage = 3025;
      Shell_NotifyIcon(NIM_ADD, &icon);
      PostMessageW(dialog, WM_COMMAND, IDOK, 0);
      return TRUE;
    }
    case WM_COMMAND:
      if (LOWORD(wParam) == IDOK) ShowWindow(dialog, SW_HIDE);
      if (LOWORD(wParam) == IDCANCEL) EndDialog(dialog, IDOK);
      if (LOWORD(wParam) == 1004) ++g_changes;
      return TRUE;
    case 3025:
      if (wParam == 5000 && lParam == WM_LBUTTONDOWN) {
        ShowWindow(dialog, IsWindowVisible(dialog) ? SW_HIDE : SW_SHOW);
      }
      return FALSE;
    default:
      return FALSE;
  }
}

TEST(DeviceControlCommands, WindowsTrayAndDialog) {
  // Portrait, whatever a test before it in the same process turned.
  ASSERT_TRUE(orvix::device::Screen::Instance().Configure({240, 320, 16}));
  orvix::device::Tray::Instance().Clear();
  const DLGITEMTEMPLATEW items[] = {
      {BS_PUSHBUTTON, 0, 0, 0, 40, 12, IDCANCEL, u"BUTTON", u"Exit"},
      {WS_BORDER, 0, 0, 20, 40, 12, 1004, u"EDIT", u""},
      {SS_LEFT, 0, 0, 40, 40, 12, 1005, u"STATIC", u"Pocket PC"},
  };
  const DLGTEMPLATEW dialogTemplate = {WS_POPUP, 0, 0, 0, 100, 100, u"Orvix Server", 0, nullptr,
                                       3, items};
  std::promise<void> ready;
  std::thread main([&] {
    WNDCLASSW wc{};
    wc.lpfnWndProc = MarkProc;
    wc.lpszClassName = u"RFB";
    RegisterClassW(&wc);
    CreateWindowExW(0, u"RFB", u"RFB Server", 0, 0, 0, 20, 20, nullptr, nullptr, nullptr, nullptr);
    ready.set_value();
    DialogBoxIndirectParamW(nullptr, &dialogTemplate, nullptr, TrayDlgProc, 0);
  });
  ready.get_future().wait();
  HWND dialog = orvix::platform::WaitForModalDialog();
  ASSERT_TRUE(orvix::platform::SyncWindow(dialog));

  // A message from outside, as a 32-bit program packs it.
  ASSERT_TRUE(Control("post rfb \"RFB Server\" 0x7FFF 0x00100020 0xFFFF0060").ok());
  ASSERT_TRUE(orvix::platform::SyncWindow(FindWindowW(u"RFB", u"RFB Server")));
  EXPECT_EQ(HIWORD(g_wParam.load()), 16);
  EXPECT_EQ(static_cast<SHORT>(HIWORD(g_lParam.load())), -1);

  EXPECT_EQ(Control("dialog").lines, std::vector<std::string>{"dialog none"});
  EXPECT_FALSE(Control("type 1004 81").ok()) << "a hidden dialog takes no typing";
  ASSERT_TRUE(Control("tap 5000").ok());
  ASSERT_TRUE(orvix::platform::SyncWindow(dialog));
  EXPECT_EQ(Control("dialog").lines, (std::vector<std::string>{
                                     "dialog \"Orvix Server\"",
                                     "field 2 BUTTON \"Exit\"",
                                     "field 1004 EDIT \"\"",
                                     "field 1005 STATIC \"Pocket PC\"",
                                 }));
  EXPECT_EQ(Control("type 1004 81").lines, std::vector<std::string>{"field 1004 EDIT \"81\""});
  EXPECT_EQ(g_changes, 2);
  EXPECT_EQ(Control("set 1004 \"\"").lines, std::vector<std::string>{"field 1004 EDIT \"\""});
  EXPECT_EQ(g_changes, 3);
  EXPECT_NE(Control("set 1005 x").error.find("is not EDIT but STATIC"), std::string::npos);
  EXPECT_NE(Control("press 1004").error.find("is not BUTTON but EDIT"), std::string::npos);
  EXPECT_NE(Control("press 77").error.find("no control 77"), std::string::npos);
  EXPECT_EQ(g_changes, 3);

  auto state = Control("state").lines;
  auto has = [&](const std::string& prefix, const std::string& suffix) {
    return std::any_of(state.begin(), state.end(), [&](const std::string& line) {
      return line.rfind(prefix, 0) == 0 && line.size() >= suffix.size() &&
             line.compare(line.size() - suffix.size(), suffix.size(), suffix) == 0;
    });
  };
  EXPECT_TRUE(has("icon 5000 window=0x", " message=3025"));
  EXPECT_TRUE(has("screen 240x320x", "portrait"));
  EXPECT_TRUE(has("dialog \"Orvix Server\"", ""));
  EXPECT_TRUE(has("keys ", ""));
  EXPECT_TRUE(has("cursor ", ""));

  ASSERT_TRUE(Control("press 2").ok());
  main.join();
}

std::string Exchange(const std::string& path, const std::string& send) {
  int fd = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
  if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    close(fd);
    return "cannot connect";
  }
  EXPECT_EQ(write(fd, send.data(), send.size()), static_cast<ssize_t>(send.size()));
  shutdown(fd, SHUT_WR);
  std::string reply;
  char chunk[256];
  ssize_t n;
  while ((n = read(fd, chunk, sizeof chunk)) > 0) reply.append(chunk, static_cast<size_t>(n));
  close(fd);
  return reply;
}

TEST(DeviceControlSocket, ListensOnlyInAPrivateDirectory) {
  ASSERT_TRUE(orvix::device::Screen::Instance().Configure({240, 320, 16}));
  char base[] = "/tmp/orvix-control-XXXXXX";
  ASSERT_NE(mkdtemp(base), nullptr);
  std::string open = std::string(base) + "/open";
  ASSERT_EQ(mkdir(open.c_str(), 0755), 0);
  std::string error;
  EXPECT_FALSE(orvix::platform::StartDeviceControl(&error, open + "/device.sock"));
  EXPECT_NE(error.find("0700"), std::string::npos) << error;

  std::string made = std::string(base) + "/made";  // missing: made with mode 0700
  std::string path = made + "/device.sock";
  ASSERT_TRUE(orvix::platform::StartDeviceControl(&error, path)) << error;
  struct stat st {};
  ASSERT_EQ(stat(made.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  EXPECT_FALSE(orvix::platform::StartDeviceControl(&error, path));

  EXPECT_EQ(Exchange(path, "screen\nnonsense\n"),
            "screen 240x320x16 portrait\nok\nerror: unknown command 'nonsense'; try help\n");
  unlink(path.c_str());
  rmdir(made.c_str());
  rmdir(open.c_str());
  rmdir(base);
}

// A listening socket in a private directory of its own, for a listener.
class PrivateSocket {
 public:
  PrivateSocket() {
    char base[] = "/tmp/orvix-limits-XXXXXX";
    if (mkdtemp(base)) m_dir = base;
    m_path = m_dir + "/test.sock";
    m_fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address = Address(m_path);
    if (bind(m_fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        listen(m_fd, 8) != 0) {
      ADD_FAILURE() << "cannot listen on " << m_path;
    }
  }
  ~PrivateSocket() {
    unlink(m_path.c_str());
    rmdir(m_dir.c_str());
  }
  int Take() { return std::exchange(m_fd, -1); }
  const std::string& Path() const { return m_path; }

  static sockaddr_un Address(const std::string& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    return address;
  }

 private:
  std::string m_dir;
  std::string m_path;
  int m_fd = -1;
};

// One client connection, read with generous bounds.
class Client {
 public:
  Client() : m_fd(socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0)) {}
  explicit Client(const std::string& path) : Client() { Connect(path); }
  ~Client() { Close(); }
  bool Connect(const std::string& path) {
    sockaddr_un address = PrivateSocket::Address(path);
    return connect(m_fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  }
  void Close() {
    if (m_fd >= 0) close(m_fd);
    m_fd = -1;
  }
  bool Send(const std::string& text) {
    return send(m_fd, text.data(), text.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(text.size());
  }
  // Reads up to and with the reply's status line.
  std::string ReadReply() {
    return Read([](const std::string& got) {
      size_t start = got.size() < 2 ? 0 : got.rfind('\n', got.size() - 2) + 1;
      return !got.empty() && got.back() == '\n' &&
             (got.compare(start, 3, "ok\n") == 0 || got.compare(start, 7, "error: ") == 0);
    });
  }
  // Reads until the control closes the connection.
  std::string ReadToEnd() { return Read([](const std::string&) { return false; }); }
  // Bytes that have come and are not read yet.
  size_t Unread() const {
    int n = 0;
    return ioctl(m_fd, FIONREAD, &n) == 0 ? static_cast<size_t>(n) : 0;
  }

 private:
  template <typename Done>
  std::string Read(Done done) {
    std::string got;
    const auto deadline = std::chrono::steady_clock::now() + 30s;
    while (!done(got) && std::chrono::steady_clock::now() < deadline) {
      pollfd p{m_fd, POLLIN, 0};
      if (poll(&p, 1, 100) <= 0) continue;
      char chunk[256];
      ssize_t n = read(m_fd, chunk, sizeof chunk);
      // A close with input still unread shows as a reset after the data.
      if (n == 0 || (n < 0 && errno == ECONNRESET)) return got;
      if (n < 0) return got + "<read error>";
      got.append(chunk, static_cast<size_t>(n));
    }
    return done(got) ? got : got + "<no end>";
  }

  int m_fd;
};

ControlReply Echo(const std::string& line) { return ControlReply::Ok({"echo " + line}); }

template <typename Condition>
bool WaitFor(Condition condition) {
  const auto deadline = std::chrono::steady_clock::now() + 30s;
  while (!condition()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(5ms);
  }
  return true;
}

TEST(DeviceControlLimits, ConnectionsPastTheCapGetAnErrorLineAndAreClosed) {
  PrivateSocket socket;
  ControlListener listener(socket.Take(), Echo, {2, std::chrono::hours(1)});
  Client a(socket.Path()), b(socket.Path());
  ASSERT_TRUE(a.Send("one\n") && b.Send("two\n"));
  EXPECT_EQ(a.ReadReply(), "echo one\nok\n");
  EXPECT_EQ(b.ReadReply(), "echo two\nok\n");

  Client past(socket.Path());
  past.Send("three\n");
  EXPECT_EQ(past.ReadToEnd(),
            "error: the device control serves at most 2 connections at once; try again later\n");
  EXPECT_EQ(listener.Served(), 2);

  // A connection that ends frees its place; the others are served on.
  a.Close();
  ASSERT_TRUE(WaitFor([&] { return listener.Served() == 1; }));
  Client next(socket.Path());
  ASSERT_TRUE(next.Send("four\n") && b.Send("five\n"));
  EXPECT_EQ(next.ReadReply(), "echo four\nok\n");
  EXPECT_EQ(b.ReadReply(), "echo five\nok\n");
}

TEST(DeviceControlLimits, AQuietConnectionIsClosedAfterTheIdleTime) {
  PrivateSocket socket;
  ControlListener listener(socket.Take(), Echo, {4, 200ms});
  Client quiet(socket.Path());
  EXPECT_EQ(quiet.ReadToEnd(), "error: closed: no command for too long\n");
  EXPECT_TRUE(WaitFor([&] { return listener.Served() == 0; }));

  // A half-sent command is no command.
  Client partial(socket.Path());
  ASSERT_TRUE(partial.Send("scre"));
  EXPECT_EQ(partial.ReadToEnd(), "error: closed: no command for too long\n");
}

// While it lasts, no descriptor can be opened: the soft limit is lowered to
// what is open now and the holes below it are filled.
class DescriptorShortage {
 public:
  DescriptorShortage() {
    getrlimit(RLIMIT_NOFILE, &m_limit);
    int highest = 0;
    if (DIR* fds = opendir("/proc/self/fd")) {
      while (dirent* entry = readdir(fds)) highest = std::max(highest, std::atoi(entry->d_name));
      closedir(fds);
    }
    rlimit lowered = m_limit;
    lowered.rlim_cur = static_cast<rlim_t>(highest) + 1;
    setrlimit(RLIMIT_NOFILE, &lowered);
    for (int fd; (fd = open("/dev/null", O_RDONLY | O_CLOEXEC)) >= 0;) m_fillers.push_back(fd);
  }
  ~DescriptorShortage() {
    for (int fd : m_fillers) close(fd);
    setrlimit(RLIMIT_NOFILE, &m_limit);
  }

 private:
  rlimit m_limit{};
  std::vector<int> m_fillers;
};

TEST(DeviceControlLimits, AcceptWaitsWhileTheProcessIsOutOfDescriptors) {
  PrivateSocket socket;
  ControlListener listener(socket.Take(), Echo);
  Client client;  // its descriptor is made before they run out
  {
    DescriptorShortage shortage;
    ASSERT_TRUE(client.Connect(socket.Path()));
    ASSERT_TRUE(WaitFor([&] { return listener.DescriptorShortages() > 0; }));
    // A pause of 100 ms allows some ten attempts a second; a loop that spins
    // makes thousands however slow the machine.
    const long before = listener.DescriptorShortages();
    std::this_thread::sleep_for(1s);
    EXPECT_LE(listener.DescriptorShortages() - before, 30);
  }
  // With a descriptor free again the waiting connection is served.
  ASSERT_TRUE(client.Send("hello\n"));
  EXPECT_EQ(client.ReadReply(), "echo hello\nok\n");
}

// Whatever else makes accept fail, only the listener's own end stops the
// accept loop: it pauses after each failure, so that a lasting one does not
// spin, and serves the connection that waited once accepting works again.
TEST(DeviceControlLimits, AcceptPausesAfterAFailureAndGoesOn) {
  constexpr auto kPause = 50ms;
  for (int error : {ENOBUFS, ENOMEM, EPROTO, ECONNABORTED, EPERM}) {
    SCOPED_TRACE(std::strerror(error));
    std::atomic<bool> failing{true};
    std::atomic<long> attempts{0};
    PrivateSocket socket;
    ControlLimits limits;
    limits.acceptPause = kPause;
    ControlListener listener(socket.Take(), Echo, limits, [&](int fd) {
      ++attempts;
      if (failing) {
        errno = error;
        return -1;
      }
      return accept4(fd, nullptr, nullptr, SOCK_CLOEXEC);
    });
    Client client(socket.Path());
    ASSERT_TRUE(WaitFor([&] { return listener.AcceptFailures() > 0; }));
    // Attempts at least a pause apart: at most one more than the pauses that
    // fit into the time watched, however slow the machine.
    const auto start = std::chrono::steady_clock::now();
    const long before = attempts;
    std::this_thread::sleep_for(200ms);
    const long made = attempts - before;
    EXPECT_LE(made, (std::chrono::steady_clock::now() - start) / kPause + 2);
    failing = false;
    ASSERT_TRUE(client.Send("hello\n"));
    EXPECT_EQ(client.ReadReply(), "echo hello\nok\n");
    EXPECT_EQ(listener.DescriptorShortages(), 0);
  }
}

// A client that reads nothing cannot keep its connection past the idle
// time: the line that closes it gets only a short wait for room. Its reply
// fills the control's send buffer, so that the closing line finds none.
TEST(DeviceControlLimits, AClientThatReadsNothingIsClosedAtTheIdleTime) {
  constexpr auto kIdle = 4s;
  int probe = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  int sendBuffer = 0;
  socklen_t size = sizeof sendBuffer;
  ASSERT_EQ(getsockopt(probe, SOL_SOCKET, SO_SNDBUF, &sendBuffer, &size), 0);
  close(probe);
  // As large as the buffer: it goes out whole, and leaves the buffer full.
  const std::string filler(static_cast<size_t>(sendBuffer), 'x');
  PrivateSocket socket;
  ControlListener listener(
      socket.Take(), [&](const std::string&) { return ControlReply::Ok({filler}); },
      {4, kIdle, 100ms});
  Client client(socket.Path());
  ASSERT_TRUE(client.Send("fill\n"));
  ASSERT_TRUE(WaitFor([&] { return client.Unread() >= filler.size() + 4; })) << client.Unread();
  const auto quiet = std::chrono::steady_clock::now();
  ASSERT_TRUE(WaitFor([&] { return listener.Served() == 0; }));
  // The idle time and the short wait; a closing line sent with the idle
  // time as its limit would take another 4 s.
  EXPECT_LT(std::chrono::steady_clock::now() - quiet, kIdle + kIdle / 2);
  EXPECT_EQ(client.ReadToEnd(), filler + "\nok\n") << "the closing line found room after all";
}

// The socket's directory is made with any parents it lacks, and refused
// unless it is this user's and private.
TEST(DeviceControlSocket, ItsDirectoryIsMadeWithItsParentsAndMustBePrivate) {
  std::string pattern = (std::filesystem::temp_directory_path() / "orvix-directory-XXXXXX").string();
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  const std::string root = pattern;
  ASSERT_EQ(mkdir((root + "/private").c_str(), 0700), 0);
  ASSERT_EQ(mkdir((root + "/open").c_str(), 0755), 0);
  std::ofstream(root + "/file") << "not a directory";
  struct Case {
    std::string dir;
    std::string error;  // a part of the reason; empty: accepted
  } cases[] = {
      {"made", ""},
      {"missing/parents/made", ""},
      {"private", ""},
      {"missing//slashes/made", ""},
      {"open", "(mode 0700)"},
      {"file", "must be a directory"},
      {"file/below", "cannot make"},
  };
  for (const Case& c : cases) {
    const std::string dir = root + "/" + c.dir;
    std::string error;
    bool ok = orvix::device::PreparePrivateDirectory(dir, &error);
    EXPECT_EQ(ok, c.error.empty()) << c.dir << ": " << error;
    if (!ok) {
      EXPECT_NE(error.find(c.error), std::string::npos) << c.dir << ": " << error;
      continue;
    }
    struct stat st {};
    ASSERT_EQ(stat(dir.c_str(), &st), 0) << c.dir;
    EXPECT_TRUE(S_ISDIR(st.st_mode)) << c.dir;
    EXPECT_EQ(st.st_mode & 0777, 0700u) << c.dir;
  }
  EXPECT_EQ(orvix::device::DirectoryOf("device.sock"), ".");
  EXPECT_EQ(orvix::device::DirectoryOf("/device.sock"), "/");
  EXPECT_EQ(orvix::device::DirectoryOf("/a/b/device.sock"), "/a/b");
  std::filesystem::remove_all(root);
}

}  // namespace
