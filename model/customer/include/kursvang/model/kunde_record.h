#pragma once
// The customer's record in a customer file: written in the newest layout, read in the layout of the file's
// version, and what reading it leaves to be done (the customer brought up to date, the questions asked,
// the prices taken from the price database, the accrued interest of old files).

#include <cstdint>

namespace kursvang {

class TKunde;
class TStrmDskObj;

class KundeRecord {
public:
    explicit KundeRecord(TKunde& kunde)
        : kunde_(kunde) {}

    static void Skriv(const TKunde& kunde, TStrmDskObj& strm);
    // Reads the record of the file version being read, then brings the customer up to date. A truncated
    // or damaged record raises EKundeFilBeskadiget and nothing is kept.
    void Laes(TStrmDskObj& strm);
    // The names of bonds from files before 715, then the automatic prices and currency rates.
    void AnvendKurserEfterIndlaesning();
    // The accrued interest of every bond's unlocked movements computed anew; a failure is shown and the
    // next movement goes on.
    void BeregnHandelsrenterVedAabning();

private:
    void laesObjekter(TStrmDskObj& strm, int version);
    void efterIndlaesning(int version);

    TKunde& kunde_;
};

} // namespace kursvang
