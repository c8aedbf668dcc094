// An "https://" address works with the certificate checked: against a local
// TLS server whose self-signed certificate (made here with openssl) the
// settings name as trusted, the price update installs the server's set; with
// a certificate the program does not trust it refuses, and keeps its files.

#include "kursvang/foundation/settings.h"
#include "kursvang/foundation/sys_regi.h"
#include "kursvang/model/auto_kurser.h"
#include "kursvang/services/update/download_thread.h"
#include "kursvang/services/update/price_update.h"
#include "settings_test_env.h"
#include "update_test_support.h"

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <mutex>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace kursvang {
namespace {

namespace fs = std::filesystem;

// Runs a command; true when it ended with 0.
bool run(const std::vector<std::string>& args) {
    // The child only prepares its arguments and turns into the command, while the parent waits, so
    // run() returns once the command has ended.
    const pid_t pid = ::fork();
    if (pid == 0) {
        std::vector<char*> argv;
        for (const std::string& a : args) {
            // execvp() wants an array of char* that ends with a null pointer. The characters stay
            // in args, which outlives the array.
            argv.push_back(const_cast<char*>(a.c_str()));
        }
        argv.push_back(nullptr);
        // The command's output is thrown away, so a failure shows only in the exit status; 127
        // stands for a command that could not be started.
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, 1);
        ::dup2(null, 2);
        ::execvp(argv[0], argv.data());
        ::_exit(127);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    // A command ended by a signal has no exit status and counts as failed.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// A self-signed certificate for 127.0.0.1 and its key.
void makeCertificate(const fs::path& certificate, const fs::path& key) {
    // The clients connect to an IP address, so the certificate has to name it in subjectAltName.
    // -nodes leaves the key without a passphrase, which lets the server start unattended.
    ASSERT_TRUE(run({"openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", key.string(),
                     "-out", certificate.string(), "-days", "2", "-subj", "/CN=127.0.0.1", "-addext",
                     "subjectAltName=IP:127.0.0.1"}))
        << "openssl (scripts/install-deps)";
}

// The TLS server of tls_server.py on the files below a folder.
class TlsServer {
public:
    // The port is learnt through a file, which the constructor looks for every 20 ms for up to a
    // minute. If it does not appear, port_ stays empty and Listening() is false, so a test has to
    // check that before it uses BaseUrl().
    TlsServer(const fs::path& certificate, const fs::path& key, const fs::path& folder,
              const fs::path& work) {
        const fs::path portFile = work / "port";
        pid_ = ::fork();
        if (pid_ == 0) {
            ::execlp("python3", "python3", TLS_SERVER_SCRIPT, certificate.c_str(), key.c_str(),
                     folder.c_str(), portFile.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
        while (!fs::exists(portFile) && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        port_ = fs::exists(portFile) ? test::ReadBytes(portFile) : std::string();
    }
    // Waiting after the signal reaps the child, so no zombie process is left behind.
    ~TlsServer() {
        ::kill(pid_, SIGTERM);
        ::waitpid(pid_, nullptr, 0);
    }
    // A copy would signal and wait for the same process a second time.
    TlsServer(const TlsServer&) = delete;
    TlsServer& operator=(const TlsServer&) = delete;
    std::string BaseUrl() const { return "https://127.0.0.1:" + port_; }
    bool Listening() const { return !port_.empty(); }

private:
    pid_t pid_ = -1;
    std::string port_;
};

// Drops what the update posts; the test judges the run by Failed() and the files on disk.
class NullSink final : public PriceUpdateSink {
public:
    void Post(int, int) override {}
};

struct HttpsTest : testing::Test {
    void SetUp() override {
        // Both certificates are made for the same address, so that only trust tells them apart.
        makeCertificate(env.root / "trusted.pem", env.root / "trusted.key");
        makeCertificate(env.root / "other.pem", env.root / "other.key");
        // The server's files: an empty price set below the remote path.
        const fs::path remote = served / "vaerdipapir" / "kursopdatering3";
        fs::create_directories(remote);
        for (const char* name :
             {"aktie.txt", "obl.txt", "valuta.txt", "aktiedata.txt", "obldata.txt", "valutadata.txt"}) {
            test::WriteBytes(remote / name, "");
        }
        // The sizes are 0 to match the empty files, and 8 is the version the update test looks for
        // afterwards.
        test::WriteBytes(
            remote / "Version.xml",
            "<Kursopdatering><CurrentVersion>8</CurrentVersion><BeginId>200912</BeginId>"
            "<EndId>201701</EndId><SizeAktie>0</SizeAktie><SizeObl>0</SizeObl><SizeValuta>0</SizeValuta>"
            "<SizeAktieData>0</SizeAktieData><SizeOblData>0</SizeOblData>"
            "<SizeValutaData>0</SizeValutaData></Kursopdatering>");
        test::WriteBytes(served / "hello.txt", "hej");
    }
    // env has to stay above served, whose initial value is built from env.root.
    test::SettingsEnv env;
    fs::path served = env.root / "served";
};

TEST_F(HttpsTest, TheCertificateIsCheckedAgainstTheTrustedOnes) {
    TlsServer server(env.root / "trusted.pem", env.root / "trusted.key", served, env.root);
    ASSERT_TRUE(server.Listening());
    struct Row {
        const char* name;
        std::string caFile;
        bool fetched;
    };
    // The server shows trusted.pem in all rows; only what the client trusts changes.
    const Row rows[] = {
        {"trusted", (env.root / "trusted.pem").string(), true},
        {"another certificate", (env.root / "other.pem").string(), false},
        {"the system's certificates", "", false},
    };
    for (const Row& row : rows) {
        HttpRequest request;
        request.url = server.BaseUrl() + "/hello.txt";
        request.caFile = row.caFile;
        request.limits = test::TestLimits();
        const HttpResponse response = HttpGet(request);
        EXPECT_EQ(response.Accepted(), row.fetched) << row.name << ": " << response.error;
        if (row.fetched) {
            EXPECT_EQ(response.body, "hej");
        } else {
            // A refused certificate ends the attempt before any response, so opened stays false
            // and the reason is found in the error text.
            EXPECT_FALSE(response.opened) << row.name;
            EXPECT_NE(response.error.find("certificate"), std::string::npos)
                << row.name << ": " << response.error;
        }
    }
}

// The server and the trusted certificates as the settings give them.
TEST_F(HttpsTest, ThePriceUpdateReachesAnHttpsServerFromTheSettings) {
    TlsServer server(env.root / "trusted.pem", env.root / "trusted.key", served, env.root);
    ASSERT_TRUE(server.Listening());
    const std::string key = GetRegDBPath("Server");
    WriteStrToRegDB(0, key, "KursServer", server.BaseUrl());
    const fs::path folder = env.root / "program" / "XMLStamdata";
    // The refusal has to come first: after a trusted run version 8 would be installed, and the
    // check that it is absent would fail.
    for (const bool trusted : {false, true}) {
        WriteStrToRegDB(0, key, "Certifikater",
                        (env.root / (trusted ? "trusted.pem" : "other.pem")).string());
        // Read anew in each pass, since the certificate setting has just changed.
        PriceUpdateSettings settings = PriceUpdateSettings::FromProgramSettings();
        EXPECT_EQ(settings.folder, folder.string());
        TAutoKurser kurser(folder.string());
        AutoKurserDatabase database(kurser);
        NullSink sink;
        PriceUpdateRun run(settings, sink, database);
        run.Execute();
        EXPECT_EQ(run.Failed(), !trusted);
        // The active folder is asked for after the run, so the version read is that of the set
        // then in use.
        const std::string version =
            test::ReadBytes(fs::path(ActivePriceSetFolder(folder.string())) / "Version.xml");
        EXPECT_EQ(version.find("<CurrentVersion>8</CurrentVersion>") != std::string::npos, trusted)
            << version;
    }
}

} // namespace
} // namespace kursvang
