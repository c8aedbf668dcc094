#pragma once
// The report fixture: three small customers whose every figure can be worked
// out by hand, for the report tests, snapshots and the report benchmark.
//
// All three run from 01-01-2016 to 31-12-2016 and keep their amounts round.
// A share's nominal amount is its number of shares times the share size 100,
// a price is per 100 nominal, so an amount is number x price:
// 100 shares at 200 cost 20.000. Movements carry no costs unless said.
//
// The married couple (customer "20002", Jens and Inger Lund):
//   subgroups 1 "Bankaktier" (chosen for print), 2 "Investeringsbeviser" and
//   3 "Realkredit" (both not chosen).
//   Share kFjordbank "Fjordbank A/S", subgroup 1, not main shareholder:
//     person 1: 02-03-2015 buys 100 at 200 (costs 100, voucher "101"),
//               15-06-2016 sells 40 at 250 (costs 50, voucher "102"),
//               01-01-2017 00:00 buys 10 at 255 (after the period);
//     person 2: 01-09-2015 buys 50 at 210 (voucher "0"),
//               31-12-2016 23:59 sells 20 at 260 (the last minute of the period).
//     Statements: 2015 price 220 for both; 2016 price 240 for both,
//     dividend 2016 person 1: 800 (tax 216), person 2: 300 (tax 81).
//   Share kNordlys "Nordlys Invest", investment certificate, subgroup 2,
//     main-shareholder status not given (0); person 1 only:
//     01-02-2016 buys 10.9 at 150; statement 2016 price 160.
//   Share kVestkyst "Vestkyst Energi A/S", main shareholder; person 2 only:
//     04-01-2016 buys 30 at 120; 01-11-2016 sells 30 at 130;
//     statement 2016 price 0 (nothing held).
//   Bond kRealkredit "4,5% Realkredit 2030", rate 4.5, subgroup 3:
//     person 1: 01-04-2015 buys 100.000 at 98 (accrued interest 1.125),
//               03-10-2016 sells 40.000 at 101 (accrued interest 450);
//     statements 2015 price 99 interest 3.375, 2016 price 100,5 interest 4.500.
//   Bond kStatslaan "2% Statslån 2025", rate 2.0:
//     person 2: 04-05-2015 buys 50.000 at 100; 02-05-2016 sells 50.000 at 102;
//     statement 2015 price 101 interest 1.000.
//   Bond kNulkupon "0% Nulkupon 2020", rate 0:
//     person 1: 01-07-2016 buys 20.000 at 95; statement 2016 price 96.
//
// The single person (customer "20001", Karen Holm, unmarried):
//   share kFjordbank: 02-03-2015 buys 100 at 200, 15-06-2016 sells 40 at 250;
//   statements 2015 price 220, 2016 price 240 dividend 800 (tax 216);
//   bond kRealkredit: 01-04-2015 buys 100.000 at 98 (accrued interest 1.125),
//   03-10-2016 sells 40.000 at 101 (accrued interest 450); statements 2015
//   price 99 interest 3.375, 2016 price 100,5 interest 4.500.
//
// The company (customer "20003", "Fjordbyg ApS", CVR "12345678"):
//   share kHavbrug "Havbrug A/S", subsidiary, main shareholder:
//     05-05-2015 buys 200 at 300; 01-08-2016 sells 50 at 340;
//     statements 2015 price 310, 2016 price 350 with a tax-free dividend of 500.
//   share kFjordbank, portfolio: 02-03-2015 buys 100 at 200,
//     15-06-2016 sells 100 at 250; statements 2015 price 220, 2016 price 0
//     (nothing held) with a dividend of 400.
//   bond kRealkredit: 01-04-2015 buys 100.000 at 98 (accrued interest 1.125),
//     03-10-2016 sells 40.000 at 101 (accrued interest 450); statement 2016
//     price 100,5 interest 4.500.
// Every customer holds no subgroup unless said, and no currency but DKK.

#include "kursvang/model/kunde.h"

#include <memory>

namespace kursvang::tools {

namespace report_fixture {
inline constexpr const char* kFjordbank = "DK0010000016";
inline constexpr const char* kNordlys = "DK0010000024";
inline constexpr const char* kVestkyst = "DK0010000032";
inline constexpr const char* kHavbrug = "DK0010000040";
inline constexpr const char* kRealkredit = "DK0009000011";
inline constexpr const char* kStatslaan = "DK0009000029";
inline constexpr const char* kNulkupon = "DK0009000037";
} // namespace report_fixture

enum class ReportFixtureKind { Person, Couple, Company };

/// The single person.
std::unique_ptr<TKunde> MakeReportFixturePerson();
/// The married couple.
std::unique_ptr<TKunde> MakeReportFixtureCouple();
/// The company.
std::unique_ptr<TKunde> MakeReportFixtureCompany();
/// One of the three by kind.
std::unique_ptr<TKunde> MakeReportFixture(ReportFixtureKind kind);

/// The day number with the time of day of a date (minutes after midnight).
double FixtureDato(int year, int month, int day, int hour = 0, int minute = 0);

} // namespace kursvang::tools
