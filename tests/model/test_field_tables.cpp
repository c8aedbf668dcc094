// Every stored record's field table, walked generically: with every field set
// away from its initial value a record survives save, load and copy equal;
// a change of any one compared field makes compare report a difference; and
// the XML names the table writes are those of the customer-file golden.
#include "kursvang/model/aarlig_opl.h"
#include "kursvang/model/aktie.h"
#include "kursvang/model/avance.h"
#include "kursvang/model/bevaegelse.h"
#include "kursvang/model/field_walk.h"
#include "kursvang/model/granser.h"
#include "kursvang/model/kunde.h"
#include "kursvang/model/obligation.h"
#include "kursvang/model/person.h"
#include "kursvang/model/skat_linier.h"
#include "kursvang/model/undergruppe.h"
#include "kursvang/model/valuta.h"
#include "kursvang/model/xml_transformer.h"
#include "model_stream_helper.h"

#include <algorithm>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <regex>
#include <set>
#include <string>
#include <tuple>
#include <type_traits>
#include <vector>

using namespace kursvang;
using kursvang::testing::RoundTrip;

namespace {

// A value of the field's type other than `v` (and other than every value the
// loaders would round away: amounts keep two decimals).
template <class T>
T otherThan(const T& v, int salt) {
    if constexpr (std::is_same_v<T, std::string>) {
        return v + "x" + std::to_string(salt);
    } else if constexpr (std::is_same_v<T, double>) {
        return v + 1.25 + salt;
    } else if constexpr (std::is_same_v<T, bool>) {
        return !v;
    } else {
        return static_cast<T>(static_cast<int>(v) + 1);
    }
}

template <class Table, class F>
void eachEntry(const Table& table, F&& f) {
    std::apply([&](const auto&... e) { (f(e), ...); }, table);
}

template <class E>
constexpr bool isField = felt::detail::Kind<std::decay_t<E>>::field;

// Sets every field of every table in `tables` away from its value.
template <class R, class Tables>
void setEveryField(R& r, const Tables& tables) {
    int salt = 0;
    std::apply(
        [&](const auto&... table) {
            (eachEntry(table,
                       [&](const auto& e) {
                           if constexpr (isField<decltype(e)>) {
                               r.*e.member = otherThan(r.*e.member, ++salt);
                           }
                       }),
             ...);
        },
        tables);
}

// Calls f(name, change) for each compared field, `change` altering only it.
template <class R, class Tables, class F>
void eachComparedField(const Tables& tables, F&& f) {
    std::apply(
        [&](const auto&... table) {
            (eachEntry(table,
                       [&](const auto& e) {
                           if constexpr (isField<decltype(e)>) {
                               if (e.compare != felt::Compare::None) {
                                   f(e.name, [&e](R& r) { r.*e.member = otherThan(r.*e.member, 1); });
                               }
                           }
                       }),
             ...);
        },
        tables);
}

// The Felt ids a section holds itself (not those of the sections inside it).
std::vector<std::string> ownIds(const std::string& text, std::size_t at) {
    std::vector<std::string> ids;
    int depth = 0;
    const std::string felt = "<Felt id=\"";
    while (at < text.size()) {
        const std::size_t open = text.find("<Section", at);
        const std::size_t close = text.find("</Section>", at);
        const std::size_t field = text.find(felt, at);
        const std::size_t next = std::min({open, close, field});
        if (next == std::string::npos) {
            break;
        }
        if (next == open) {
            ++depth;
        } else if (next == close) {
            if (--depth == 0) {
                break;
            }
        } else if (depth == 1) {
            const std::size_t start = field + felt.size();
            ids.push_back(text.substr(start, text.find('"', start) - start));
        }
        at = next + 1;
    }
    return ids;
}

// The Felt ids of the fullest section named `section` that holds `marker`,
// among the XML goldens of the customer file and the converter.
std::vector<std::string> goldenIds(const std::string& section, const std::string& marker) {
    std::vector<std::string> best;
    for (const char* golden :
         {"/datafiles/kundefil/12345.6D1.xml", "/converter/10002.xml", "/converter/10003.xml"}) {
        std::ifstream in(std::string(KURSVANG_FIXTURES_DIR) + golden, std::ios::binary);
        const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        const std::string open = "<Section id=\"" + section + "\"";
        for (std::size_t at = text.find(open); at != std::string::npos; at = text.find(open, at + 1)) {
            const std::vector<std::string> ids = ownIds(text, at);
            if (std::find(ids.begin(), ids.end(), marker) != ids.end() && ids.size() > best.size()) {
                best = ids;
            }
        }
    }
    return best;
}

std::vector<std::string> writtenIds(const std::string& xmlText) {
    std::vector<std::string> ids;
    const std::regex felt("<Felt id=\"([^\"]+)\"");
    for (auto it = std::sregex_iterator(xmlText.begin(), xmlText.end(), felt); it != std::sregex_iterator();
         ++it) {
        ids.push_back((*it)[1]);
    }
    return ids;
}

// The XML names the tables write themselves, their owned objects' included.
template <class Tables>
std::set<std::string> xmlNames(const Tables& tables) {
    std::set<std::string> names;
    std::apply(
        [&](const auto&... table) {
            (eachEntry(table,
                       [&](const auto& e) {
                           using E = std::decay_t<decltype(e)>;
                           if constexpr (felt::detail::Kind<E>::field) {
                               if (e.xmlName != nullptr) {
                                   names.insert(e.xmlName);
                               }
                           } else if constexpr (felt::detail::Kind<E>::child) {
                               using C = typename std::decay_t<decltype(std::declval<typename E::Owner>().*
                                                                        e.member)>::element_type;
                               for (const std::string& n : xmlNames(std::make_tuple(C::Felter()))) {
                                   names.insert(n);
                               }
                           }
                       }),
             ...);
        },
        tables);
    return names;
}

std::vector<std::string> only(const std::vector<std::string>& ids, const std::set<std::string>& names) {
    std::vector<std::string> kept;
    for (const std::string& id : ids) {
        if (names.count(id) != 0) {
            kept.push_back(id);
        }
    }
    return kept;
}

bool isSubsequence(const std::vector<std::string>& part, const std::vector<std::string>& whole) {
    std::size_t i = 0;
    for (const std::string& w : whole) {
        if (i < part.size() && part[i] == w) {
            ++i;
        }
    }
    return i == part.size();
}

// One record: its tables from the base down, whether it is stored, and the
// golden section (with a field only that kind of record writes) it appears in.
#define RECORD_CASE(Name, R, Stored, Section, Marker, ...)                                                   \
    struct Name {                                                                                            \
        using Record = R;                                                                                    \
        static constexpr bool kStored = Stored;                                                              \
        static constexpr const char* kSection = Section;                                                     \
        static constexpr const char* kMarker = Marker;                                                       \
        static std::unique_ptr<R> Make() { return MakeBusinessObj<R>(nullptr); }                             \
        static constexpr auto Tables() { return std::make_tuple(__VA_ARGS__); }                              \
    }

RECORD_CASE(AktieBevaegelse, TBevagelseAktie, true, "Bevagelse", "AktieType", TBevagelse::Felter(),
            TBevagelseAktie::Felter());
RECORD_CASE(ObligationBevaegelse, TBevagelseObligation, true, "Bevagelse", "ValoerDato", TBevagelse::Felter(),
            TBevagelseObligation::Felter());
RECORD_CASE(AktieAarligOpl, TAarligOplAktie, true, "AarligOpl", "UdbytteUdlodningAI", TAarligOpl::Felter(),
            TAarligOplAktie::Felter());
RECORD_CASE(ObligationAarligOpl, TAarligOplObligation, true, "AarligOpl", "Indeks", TAarligOpl::Felter(),
            TAarligOplObligation::Felter());
RECORD_CASE(Aktie, TAktie, true, "Aktie", "InvBevis", TVaerdiPapir::Felter(), TAktie::Felter());
RECORD_CASE(Obligation, TObligation, true, "Obligation", "RenteSats", TVaerdiPapir::Felter(),
            TObligation::Felter());
RECORD_CASE(Valuta, TValuta, true, nullptr, nullptr, TValuta::Felter());
RECORD_CASE(Person, TPerson, true, nullptr, nullptr, TPerson::Felter());
RECORD_CASE(Undergruppe, TUndergruppeObj, true, nullptr, nullptr, TUndergruppeObj::Felter());
RECORD_CASE(HuskTab, THuskTabObj, true, nullptr, nullptr, THuskTabObj::Felter());
RECORD_CASE(ModificeretKurs, TModificeretLagerprincipKurser, true, nullptr, nullptr,
            TModificeretLagerprincipKurser::Felter());
RECORD_CASE(StatusSkifte, TStatusSkifte, true, nullptr, nullptr, TStatusSkifte::Felter());
RECORD_CASE(SkatLinie, TSkatLinieObj, true, nullptr, nullptr, TSkatLinieObj::Felter());
RECORD_CASE(SingFremFUndSkud, TSingFremFUndSkudObj, true, nullptr, nullptr, TSingFremFUndSkudObj::Felter());
RECORD_CASE(UUdnytUndSkud, TUUdnytUndSkudObj, true, nullptr, nullptr, TUUdnytUndSkudObj::Felter());
RECORD_CASE(Granse, TGranseObj, true, nullptr, nullptr, TGranseObj::Felter());
RECORD_CASE(HeaderDato, THeaderDatoObj, true, nullptr, nullptr, THeaderDatoObj::Felter());
RECORD_CASE(GransePrAktie, TGransePrAktieObj, true, nullptr, nullptr, TGransePrAktieObj::Felter());
RECORD_CASE(Kunde, TKunde, true, "StamdataVaerdipapir", "KundeNr", TKundeStamdata::FelterFoer(),
            TKundeStamdata::FelterEfter());
RECORD_CASE(Avance, TAvanceObj, false, nullptr, nullptr, TAvanceObj::Felter());
RECORD_CASE(SingSimAvance, TSingSimAvance, false, nullptr, nullptr, TSingSimAvance::Felter());

template <class C>
class FieldTable : public ::testing::Test {};

using Records = ::testing::Types<AktieBevaegelse, ObligationBevaegelse, AktieAarligOpl, ObligationAarligOpl,
                                 Aktie, Obligation, Valuta, Person, Undergruppe, HuskTab, ModificeretKurs,
                                 StatusSkifte, SkatLinie, SingFremFUndSkud, UUdnytUndSkud, Granse, HeaderDato,
                                 GransePrAktie, Kunde, Avance, SingSimAvance>;
TYPED_TEST_SUITE(FieldTable, Records);

} // namespace

TYPED_TEST(FieldTable, EveryFieldSurvivesSaveLoadAndCopy) {
    RegisterKundeClasses(); // the securities' loaders
    using R = typename TypeParam::Record;
    auto original = TypeParam::Make();
    [[maybe_unused]] auto initial = TypeParam::Make();
    setEveryField(*original, TypeParam::Tables());
    if constexpr (TypeParam::kStored) {
        ASSERT_NE(kursvang::testing::SavedBytes(*original), kursvang::testing::SavedBytes(*initial));
    }

    if constexpr (TypeParam::kStored) {
        auto loaded = RoundTrip<R>(*original);
        EXPECT_TRUE(loaded->IsEqual(original.get(), 1, 0, 0));
        EXPECT_TRUE(original->IsEqual(loaded.get(), 1, 0, 0));
        // Also the fields that compare leaves out.
        EXPECT_EQ(kursvang::testing::SavedBytes(*loaded), kursvang::testing::SavedBytes(*original));
    }

    auto copy = TypeParam::Make();
    copy->Assign(*original, 1, 0, 0);
    EXPECT_TRUE(copy->IsEqual(original.get(), 1, 0, 0));
    if constexpr (TypeParam::kStored) {
        EXPECT_EQ(kursvang::testing::SavedBytes(*copy), kursvang::testing::SavedBytes(*original));
    }
}

TYPED_TEST(FieldTable, ChangingAnyComparedFieldIsADifference) {
    using R = typename TypeParam::Record;
    auto base = TypeParam::Make();
    setEveryField(*base, TypeParam::Tables());
    eachComparedField<R>(TypeParam::Tables(), [&](const char* name, auto change) {
        auto changed = TypeParam::Make();
        changed->Assign(*base, 1, 0, 0);
        ASSERT_TRUE(changed->IsEqual(base.get(), 1, 0, 0)) << name;
        change(*changed);
        EXPECT_FALSE(changed->IsEqual(base.get(), 1, 0, 0)) << name << " changed but compared equal";
        EXPECT_FALSE(base->IsEqual(changed.get(), 1, 0, 0)) << name << " changed but compared equal";
    });
}

TYPED_TEST(FieldTable, XmlNamesAreThoseOfTheGolden) {
    if constexpr (TypeParam::kSection == nullptr) {
        GTEST_SKIP() << "written inside its owner's section, or not at all";
    } else {
        auto r = TypeParam::Make();
        setEveryField(*r, TypeParam::Tables());
        TXmlTransformer xml("", "", false);
        r->WriteXml(xml, nullptr);
        // Only the names the tables write: a section may also hold the
        // record's other fields and its lists.
        const std::set<std::string> names = xmlNames(TypeParam::Tables());
        const std::vector<std::string> written = only(writtenIds(xml.Text()), names);
        const std::vector<std::string> golden =
            only(goldenIds(TypeParam::kSection, TypeParam::kMarker), names);
        ASSERT_FALSE(golden.empty());
        // The goldens leave out empty values; what they show comes in the same order.
        EXPECT_TRUE(isSubsequence(golden, written)) << xml.Text();
    }
}

// Movements: the kind is copied and compared like any field (a copy that
// left it out turned every bond purchase into a sale), and a share's corrected
// number of units compares to two decimals.
TEST(FieldTableRules, MovementKindIsCopiedAndCompared) {
    auto aktie = MakeBusinessObj<TBevagelseAktie>(nullptr);
    auto obligation = MakeBusinessObj<TBevagelseObligation>(nullptr);
    for (TBevagelse* kilde :
         {static_cast<TBevagelse*>(aktie.get()), static_cast<TBevagelse*>(obligation.get())}) {
        kilde->PostType = ptKob;
        auto kopi = kilde->NewCopy(nullptr);
        auto& k = dynamic_cast<TBevagelse&>(*kopi);
        k.PostType = ptSalg;
        k.Assign(*kilde, 0, 0, 0);
        EXPECT_EQ(k.PostType, ptKob) << kilde->ClassName();
        k.PostType = ptSalg;
        EXPECT_FALSE(k.IsEqual(kilde, 0, 0, 0)) << kilde->ClassName();
    }
}

TEST(FieldTableRules, CorrectedUnitsCompareToTwoDecimals) {
    auto a = MakeBusinessObj<TBevagelseAktie>(nullptr);
    a->AntalKorr = 7.12;
    auto b = MakeBusinessObj<TBevagelseAktie>(nullptr);
    b->Assign(*a, 0, 0, 0);
    b->AntalKorr = 7.1201;
    EXPECT_TRUE(b->IsEqual(a.get(), 0, 0, 0));
    b->AntalKorr = 7.13;
    EXPECT_FALSE(b->IsEqual(a.get(), 0, 0, 0));
}

// The XML order of a table: table order unless an entry names its place, the
// entries of one place in table order, a computed item among them, and an
// entry placed beyond twice the table's size left out.
namespace {
struct PlacedRecord {
    double A = 1, B = 2, C = 3, D = 4, E = 5;
    static void writeItem(TXmlTransformer& xml, const PlacedRecord&) { xml.AddString("Item", "x"); }
    static constexpr auto Felter() {
        using R = PlacedRecord;
        using namespace felt;
        return std::tuple{
            MakeField("A", &R::A).XmlAt(3),   MakeField("B", &R::B),           MakeField("C", &R::C).XmlAt(0),
            MakeXmlItem<R>(1, &R::writeItem), MakeField("D", &R::D).XmlAt(12), MakeField("E", &R::E),
        };
    }
};
} // namespace

TEST(FieldTableRules, XmlOrderByPlaceThenTable) {
    const PlacedRecord r;
    TXmlTransformer xml("", "", false);
    felt::WriteXmlFields(r, felt::Tabel(r), xml, nullptr);
    EXPECT_EQ(xml.Text(), "<Felt id=\"C\">3</Felt>\r\n"
                          "<Felt id=\"B\">2</Felt>\r\n"
                          "<Felt id=\"Item\">x</Felt>\r\n"
                          "<Felt id=\"A\">1</Felt>\r\n"
                          "<Felt id=\"E\">5</Felt>\r\n");
}
