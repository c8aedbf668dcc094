// The tax-line table of a security (two groups of two lines of AI, KI and PI
// amounts) and the loss classes that older customer files hold.
#pragma once

#include "kursvang/model/frr_basis.h"

#include <memory>
#include <string>

namespace kursvang {

class TSkatLinieObj : public TFrrBasis {
public:
    KURSVANG_MODEL_RECORD(TSkatLinieObj, 16200)
    KURSVANG_MODEL_COMPARE

    double AI = 0;
    double KI = 0;
    double PI = 0;
};

// A group of lines.
class TOvfSkatObj : public TFrrBasis {
public:
    KURSVANG_MODEL_RECORD(TOvfSkatObj, 16300)
    KURSVANG_MODEL_COMPARE
    void LinkChildren() override;

    std::int32_t Count() const;
    TSkatLinieObj& GetSkatLinieObj(std::int32_t index) const;
    TBusinessObjList* Lines() const { return list_.get(); }

private:
    std::unique_ptr<TBusinessObjList> list_;
};

// The table: two groups.
class TOSkatObj : public TFrrBasis {
public:
    KURSVANG_MODEL_RECORD(TOSkatObj, 16400)
    KURSVANG_MODEL_COMPARE
    void LinkChildren() override;

    std::int32_t Count() const;
    TOvfSkatObj& GetOvfSkatObj(std::int32_t index) const;

private:
    std::unique_ptr<TBusinessObjList> list_;
};

class TSingFremFUndSkudObj : public TFrrBasis {
public:
    KURSVANG_MODEL_RECORD(TSingFremFUndSkudObj, 15000)
    KURSVANG_MODEL_COMPARE
    void CalcSum(const TObjBase* context, std::int32_t selector, std::int32_t extra1, std::int32_t extra2,
                 double& sum) const override;

    std::int32_t Value1 = 0;
    double Value2 = 0;
    std::int32_t Value3 = 0;
};

class TFremFortUndSkudObj : public TFrrBasis {
public:
    KURSVANG_MODEL_RECORD(TFremFortUndSkudObj, 14900)
    KURSVANG_MODEL_COMPARE
    void LinkChildren() override;
    std::int32_t Count() const;

private:
    std::unique_ptr<TBusinessObjList> list_;
};

// Nothing follows its class identifier in a file; it is never saved.
class TSingUudnytUndSkudObj : public TFrrBasis {
public:
    KURSVANG_MODEL_RECORD(TSingUudnytUndSkudObj, 15300)
    KURSVANG_MODEL_COMPARE
    void CalcSum(const TObjBase* context, std::int32_t selector, std::int32_t extra1, std::int32_t extra2,
                 double& sum) const override;

    std::string Text1;
    std::string Text2;
};

class TUUdnytUndSkudObj : public TFrrBasis {
public:
    KURSVANG_MODEL_RECORD(TUUdnytUndSkudObj, 15200)
    KURSVANG_MODEL_COMPARE
    void LinkChildren() override;
    void CalcSum(const TObjBase* context, std::int32_t selector, std::int32_t extra1, std::int32_t extra2,
                 double& sum) const override;
    std::int32_t Count() const;

    double Value = 0;

private:
    std::unique_ptr<TBusinessObjList> list_;
};

} // namespace kursvang
