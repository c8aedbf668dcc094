// Classes that exist only so that customer files of older versions can be
// read to their end: each reads its record by the file version being read and
// is then dropped. None is converted, none is ever written (except the
// business-object part of TFremFortUndSkudPersOld).
#pragma once

#include "kursvang/model/aarlig_opl.h"
#include "kursvang/model/bevaegelse.h"
#include "kursvang/model/frr_basis.h"

#include <memory>
#include <string_view>
#include <vector>

namespace kursvang {

// Reads and drops fields by a layout text: b byte, w 16 bits, i 32 bits,
// d double, t a TObjString record, L a TBusinessObjList record (its items
// through the class factory).
void SkipFields(TStrmDskObj& strm, std::string_view layout);

// The operating asset (its base is the security's stored part, read by the
// same version bands and dropped).
class TDriftsAnlagOld : public TFrrBasis {
public:
    KURSVANG_BUSINESS_CLASS(TDriftsAnlagOld)
    std::uint16_t RegId() const override { return 12800; }
    void Save(TStrmDskObj& /*strm*/) const override {}
    void Load(TStrmDskObj& strm) override;
    bool IsEqual(const TBusinessObj* /*other*/, std::uint8_t, std::int32_t, std::int32_t) const override {
        return true;
    }
    bool Validate(const TObjBase*, std::int32_t, std::uint8_t, std::int32_t, std::string& message,
                  std::int32_t& errorField) const override {
        message.clear();
        errorField = -1;
        return true;
    }
    void CalcSum(const TObjBase*, std::int32_t, std::int32_t, std::int32_t, double&) const override {}
};

class TEjendomOld : public TDriftsAnlagOld {
public:
    KURSVANG_BUSINESS_CLASS(TEjendomOld)
    void Load(TStrmDskObj& strm) override;
};

class TBevagelseAnlagOld : public TBevagelse {
public:
    KURSVANG_BUSINESS_CLASS(TBevagelseAnlagOld)
    void Save(TStrmDskObj& /*strm*/) const override {}
    void Load(TStrmDskObj& strm) override;
    bool IsEqual(const TBusinessObj*, std::uint8_t, std::int32_t, std::int32_t) const override {
        return true;
    }
    bool Validate(const TObjBase*, std::int32_t, std::uint8_t, std::int32_t, std::string& message,
                  std::int32_t& errorField) const override {
        message.clear();
        errorField = -1;
        return true;
    }
    void CalcSum(const TObjBase*, std::int32_t, std::int32_t, std::int32_t, double&) const override {}
};

class TBevagelseEjendomOld : public TBevagelseAnlagOld {
public:
    KURSVANG_BUSINESS_CLASS(TBevagelseEjendomOld)
    void Load(TStrmDskObj& strm) override;
};

class TAarligOplAnlagOld : public TAarligOpl {
public:
    KURSVANG_BUSINESS_CLASS(TAarligOplAnlagOld)
    void Save(TStrmDskObj& /*strm*/) const override {}
    void Load(TStrmDskObj& strm) override;
    bool IsEqual(const TBusinessObj*, std::uint8_t, std::int32_t, std::int32_t) const override {
        return true;
    }
    void CalcSum(const TObjBase*, std::int32_t, std::int32_t, std::int32_t, double&) const override {}
};

class TAarligOplEjendomOld : public TAarligOplAnlagOld {
public:
    KURSVANG_BUSINESS_CLASS(TAarligOplEjendomOld)
    void Load(TStrmDskObj& strm) override;
};

// The remaining old classes, based on the model base class.
class TOldRecord : public TFrrBasis {
public:
    void Save(TStrmDskObj& /*strm*/) const override {}
};

class TAnskafSumUdspecOld : public TOldRecord {
public:
    KURSVANG_BUSINESS_CLASS(TAnskafSumUdspecOld)
    std::uint16_t RegId() const override { return 17200; }
    void Load(TStrmDskObj& strm) override;
};

class TSpecAarligoplObjOld : public TOldRecord {
public:
    KURSVANG_BUSINESS_CLASS(TSpecAarligoplObjOld)
    std::uint16_t RegId() const override { return 17300; }
    void Load(TStrmDskObj& strm) override;
    bool IsEqual(const TBusinessObj*, std::uint8_t, std::int32_t, std::int32_t) const override {
        return true;
    }
};

// Kept whole while a customer record of an older version is read.
class TFremFortUndSkudPersOld : public TFrrBasis {
public:
    KURSVANG_BUSINESS_CLASS(TFremFortUndSkudPersOld)
    void Load(TStrmDskObj& strm) override;
    std::int32_t Count() const;

private:
    std::unique_ptr<TBusinessObjList> list_;
};

class TSalgsRecOld : public TOldRecord {
public:
    KURSVANG_BUSINESS_CLASS(TSalgsRecOld)
    std::uint16_t RegId() const override { return 15800; }
    void Load(TStrmDskObj& strm) override;
    // Its lines are never counted.
    std::int32_t CountLinier() const { return 0; }
};

class TSalgsLinieObjOld : public TOldRecord {
public:
    KURSVANG_BUSINESS_CLASS(TSalgsLinieObjOld)
    std::uint16_t RegId() const override { return 15500; }
    void Load(TStrmDskObj& strm) override;
};

class TSalgsObjOld : public TOldRecord {
public:
    KURSVANG_BUSINESS_CLASS(TSalgsObjOld)
    std::uint16_t RegId() const override { return 15600; }
    void Load(TStrmDskObj& strm) override;
};

class TPeriodiseringObjOld : public TOldRecord {
public:
    KURSVANG_BUSINESS_CLASS(TPeriodiseringObjOld)
    std::uint16_t RegId() const override { return 17700; }
    void Load(TStrmDskObj& strm) override;
    bool IsEqual(const TBusinessObj*, std::uint8_t, std::int32_t, std::int32_t) const override {
        return true;
    }
};

} // namespace kursvang
