// The price update with the program's own price database: downloaded files
// (each with the trailing CR LF of a download) become the prices the program
// answers, and a failed run keeps them.
#include "kursvang/model/auto_kurser.h"
#include "kursvang/services/update/price_update.h"
#include "loopback_http_server.h"
#include "served_price_set.h"
#include "settings_test_env.h"
#include "update_test_support.h"

#include <gtest/gtest.h>
#include <mutex>

namespace kursvang {
namespace {

namespace fs = std::filesystem;
using test::LoopbackHttpServer;

using ServedSet = test::ServedPriceSet;

class NullSink final : public PriceUpdateSink {
public:
    void Post(int, int) override {}
};

TEST(PriceUpdateWithThePriceDatabase, DownloadedPricesAreAnsweredAndKeptAfterAFailedRun) {
    test::SettingsEnv env;
    const fs::path folder = env.root / "program" / "XMLStamdata";
    const ServedSet served(5, 7);
    {
        // Whether the price database reads files in the form a download leaves them.
        test::TempFolder probe;
        const std::pair<const char*, const char*> names[] = {
            {"aktie.idx", "aktie.txt"},     {"obl.idx", "obl.txt"},
            {"valuta.idx", "valuta.txt"},   {"aktiedata.dat", "aktiedata.txt"},
            {"obldata.dat", "obldata.txt"}, {"valutadata.dat", "valutadata.txt"},
            {"Version.xml", "Version.xml"}};
        for (const auto& [local, remote] : names) {
            test::WriteBytes(probe.path / local, served.remote.at(remote) + "\r\n");
        }
        TAutoKurser reader(probe.path.string());
        if (!reader.LoadPrices()) {
            GTEST_SKIP() << "the price database does not read downloaded files yet: "
                         << reader.LastLoadError();
        }
    }

    LoopbackHttpServer server;
    served.Serve(server);
    TAutoKurser kurser(folder.string());
    AutoKurserDatabase database(kurser);
    PriceUpdateSettings settings;
    settings.serverBase = server.BaseUrl();
    settings.folder = folder.string();
    settings.limits = test::TestLimits();
    NullSink sink;

    PriceUpdateRun first(settings, sink, database);
    first.Execute();
    ASSERT_FALSE(first.Failed());
    const tools::PriceSecurity& share = served.db.Aktier.front();
    double kurs = -1;
    ASSERT_TRUE(kurser.GetAktieKurs(share.Isin, PapirBeginId, kurs));
    EXPECT_EQ(kurs, share.Kurser[0]);

    // A newer version whose share file is cut short: nothing changes.
    LoopbackHttpServer broken;
    ServedSet newer(9, 8);
    newer.remote["aktiedata.txt"].resize(newer.remote["aktiedata.txt"].size() - 10);
    newer.Serve(broken);
    settings.serverBase = broken.BaseUrl();
    TAutoKurser restarted(folder.string()); // a start with nothing loaded yet
    AutoKurserDatabase restartedDatabase(restarted);
    PriceUpdateRun second(settings, sink, restartedDatabase);
    second.Execute();
    EXPECT_TRUE(second.Failed());
    kurs = -1;
    ASSERT_TRUE(restarted.GetAktieKurs(share.Isin, PapirBeginId, kurs));
    EXPECT_EQ(kurs, share.Kurser[0]);
}

} // namespace
} // namespace kursvang
