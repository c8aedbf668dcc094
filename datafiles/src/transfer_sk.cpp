/*
 * Loads, saves, compares and exports a block of numbered amounts for two persons, P1 and P2. Load
 * and Save walk the same member-pointer tables, so table order is the stored byte order and one
 * edit changes both directions. The version of the section header decides which amounts are
 * present, and each direction must skip or pad at exactly the same points. XML output has its own
 * table and ignores the version. The functions at the end tie the block to its bookmark text, its
 * numeric object ids and the highest version accepted.
 */
#include "kursvang/datafiles/transfer_sk.h"

#include "header_block_io.h"
#include "kursvang/datafiles/priv_data.h"
#include "kursvang/model/xml_transformer.h"

#include <array>

namespace kursvang {
namespace {

using Field = double TASFelter::*;

// Stored order of version 105: per person 310, 316, 312 | 501, 505, 502 | 214 |
// 327, 328 | 233, 247, 532, then the pairs 239, 330 and 624.
constexpr std::array<Field, 12> kPersonGroups = {
    &TASFelter::Felt310, &TASFelter::Felt316, &TASFelter::Felt312, &TASFelter::Felt501,
    &TASFelter::Felt505, &TASFelter::Felt502, &TASFelter::Felt214, &TASFelter::Felt327,
    &TASFelter::Felt328, &TASFelter::Felt233, &TASFelter::Felt247, &TASFelter::Felt532};

struct XmlField {
    Field field;
    const char* id;
};

// Ascending field number, unlike the stored order, and all fifteen amounts in one list. Reordering
// here changes the XML but not the binary layout.
constexpr std::array<XmlField, 15> kXmlOrder = {{
    {&TASFelter::Felt214, "Felt214KapIndkUdenIndeholdtSkat"},
    {&TASFelter::Felt233, "Felt233KapIndkUdbytteObl"},
    {&TASFelter::Felt239, "Felt239KapIndkBlandedeOgOblInvesterende"},
    {&TASFelter::Felt247, "Felt247KapIndkUdlodningMedIndeholdtSkat"},
    {&TASFelter::Felt310, "Felt310UdbytteAfDkUNoteredeAktierIDkDepotMedIndeholdtSkat"},
    {&TASFelter::Felt312, "Felt312AndenAktieIndkUNoteredeAktierUdenIndeholdtSkat"},
    {&TASFelter::Felt316, "Felt316UdbytteAfDkUNoteredeAktierEjIDepotMedIndeholdtSkat"},
    {&TASFelter::Felt327, "Felt327KapIndkUdenIndeholdtSkatNoteret"},
    {&TASFelter::Felt328, "Felt328KapIndkUdenIndeholdtSkatUNoteret"},
    {&TASFelter::Felt330, "Felt330KapIndkOblInvesteringsforeningsbevis"},
    {&TASFelter::Felt501, "Felt501UdbytteAfDkNoteredeAktierIDkDepotMedIndeholdtSkat"},
    {&TASFelter::Felt502, "Felt502AndenAktieIndkNoteredeAktierUdenIndeholdtSkat"},
    {&TASFelter::Felt505, "Felt505UdbytteAfDkNoteredeAktierEjIDepotMedIndeholdtSkat"},
    {&TASFelter::Felt532, "Felt532SkFriUdlodning"},
    {&TASFelter::Felt624, "Felt624"},
}};

bool IsOlderLayoutGap(Field field, std::int32_t version) {
    // Fields 327 and 328 came with version 103.
    return version < 103 && (field == &TASFelter::Felt327 || field == &TASFelter::Felt328);
}

// One person's twelve grouped amounts in the layout of `version`; versions
// before 105 hold one more amount after 532, which nothing uses.
void LoadPerson(TStrmDskObj& strm, TASFelter& person, std::int32_t version) {
    // Amounts read per person: 11 below version 103 (twelve less two, plus the extra one), 13 for
    // 103 and 104, and 12 from 105.
    for (Field field : kPersonGroups) {
        if (IsOlderLayoutGap(field, version)) {
            // Nothing is read for a gap, so the field keeps the value Load reset it to.
            continue;
        }
        person.*field = strm.ReadDouble();
        if (field == &TASFelter::Felt532 && version < 105) {
            // Read only to move the stream on; without it every later amount would be taken one
            // place too early.
            strm.ReadDouble();
        }
    }
}

void SavePerson(TStrmDskObj& strm, const TASFelter& person, std::int32_t version) {
    for (Field field : kPersonGroups) {
        if (IsOlderLayoutGap(field, version)) {
            continue;
        }
        strm.WriteDouble(person.*field);
        if (field == &TASFelter::Felt532 && version < 105) {
            // Fills the place that LoadPerson reads and drops, so older layouts keep their length.
            strm.WriteDouble(0.0);
        }
    }
}

// The pairs after both persons, each with the version that brought it.
struct TrailingPair {
    Field field;
    std::int32_t since;
};
// Array order is stream order. Version 102, for example, carries the pairs 239 and 330 but not
// 624.
constexpr std::array<TrailingPair, 3> kTrailingPairs = {
    {{&TASFelter::Felt239, 101}, {&TASFelter::Felt330, 102}, {&TASFelter::Felt624, 104}}};

} // namespace

TASData2SkObj::TASData2SkObj() {
    SetBookMarkStr("ANLAEG2SK");
}

void TASData2SkObj::AssignTo(TObjBase& dest) const {
    TPrvdDataBlockObj::AssignTo(dest);
    auto& d = AssignTarget<TASData2SkObj>(dest);
    d.P1 = P1;
    d.P2 = P2;
}

std::unique_ptr<TObjBase> TASData2SkObj::Clone() const {
    auto c = std::make_unique<TASData2SkObj>();
    // Copying goes through AssignTo, so a new member has to be added there to reach clones too.
    AssignTo(*c);
    return c;
}

bool TASData2SkObj::IsEqual(const TObjBase* other) const {
    // The amounts decide; the data-block part is not compared.
    if (!TObjBase::IsEqual(other)) {
        return false;
    }
    // The cast has no check of its own; it rests on the base comparison above having ruled out
    // null and other types.
    const auto& o = static_cast<const TASData2SkObj&>(*other);
    if (!(P1 == o.P1) || !(P2 == o.P2)) {
        NotEqual();
        return false;
    }
    return true;
}

// Both directions take the layout of the section's own bookmark header (a
// section without one has the oldest layout), never that of another read.
void TASData2SkObj::Save(TStrmDskObj& strm) const {
    TPrvdDataBlockObj::Save(strm);
    const std::int32_t version = strm.SectionVersion();
    SavePerson(strm, P1, version);
    SavePerson(strm, P2, version);
    // Amounts newer than the section version are left out without notice: saving at 103 drops
    // Felt624.
    for (const TrailingPair& pair : kTrailingPairs) {
        if (version >= pair.since) {
            strm.WriteDouble(P1.*pair.field);
            strm.WriteDouble(P2.*pair.field);
        }
    }
}

void TASData2SkObj::Load(TStrmDskObj& strm) {
    TPrvdDataBlockObj::Load(strm);
    const std::int32_t version = strm.SectionVersion();
    // Older layouts do not fill every field, so without this reset a reused object would keep
    // amounts from its previous content.
    P1 = TASFelter{};
    P2 = TASFelter{};
    LoadPerson(strm, P1, version);
    LoadPerson(strm, P2, version);
    for (const TrailingPair& pair : kTrailingPairs) {
        if (version >= pair.since) {
            // Here the persons alternate field by field, whereas the grouped amounts hold all of
            // P1 before P2.
            P1.*pair.field = strm.ReadDouble();
            P2.*pair.field = strm.ReadDouble();
        }
    }
}

void TASData2SkObj::WriteXml(TXmlTransformer& transformer) const {
    const TASFelter* persons[2] = {&P1, &P2};
    for (int p = 0; p < 2; ++p) {
        transformer.BeginSectionPerson("ASData2SkObj", p + 1);
        for (const XmlField& f : kXmlOrder) {
            transformer.AddFloat(f.id, persons[p]->*f.field);
        }
        transformer.EndSection();
    }
}

bool TASData2SkValidatorObj::Accept(const std::string&, const TStrmBookMarkHeader& header) {
    // Stored before the test, so the version of a refused header is kept as well.
    lastVersion_ = header.Version;
    // Only newer versions are refused; older ones pass and are handled by the version tests in
    // Load.
    return header.Version <= kASData2SkVersion;
}

std::unique_ptr<TObjStrmBase> TASObjLoad::CreateObj(std::uint16_t id, TStrmDskObj& strm) {
    switch (id) {
    case 15010:
        return LoadObject<TASBasisObj>(strm);
    case 15020:
        return LoadObject<TASData2SkObj>(strm);
    default:
        // An unknown id consumes nothing from the stream here, and the caller gets a null pointer.
        return nullptr;
    }
}

std::unique_ptr<TASData2SkObj> LoadASData2Sk(const std::string& fileName, TASData2SkValidatorObj& validator) {
    return header_block_io::Load<TASData2SkObj>(fileName, "ANLAEG2SK", validator);
}

bool WriteASData2Sk(const std::string& fileName, const std::string& descStr, const std::string& wrProgId,
                    const TASData2SkObj& block, TASData2SkValidatorObj& validator, std::int32_t wrProgVersion,
                    const Clock* clock, std::string* error) {
    // The number and its text form belong together and must be raised as a pair; Accept uses the
    // same constant as its upper limit.
    return header_block_io::Write(fileName, {kASData2SkVersion, "1.05"}, descStr, wrProgId, block, validator,
                                  wrProgVersion, clock, error);
}

} // namespace kursvang
