#pragma once

#include "tessel/CArray.h"
#include "tessel/CObject.h"
#include "tessel/IConstEnum.h"
#include "tessel/IEnum.h"

namespace tessel {

// The walk shared by the two concatenating enumerations: sub-enumerations one after the
// other, each used up before the next. Subs are only added before the first use.
class CMultiEnumWalk {
public:
    CMultiEnumWalk();

    // False once any enumeration operation has been called.
    bool canAdd() const { return !m_used; }
    void add(IConstEnum* sub);
    void markUsed() { m_used = true; }
    // Moves past used-up subs; the current sub, or null at the end.
    IConstEnum* advance();
    // The sum of the subs' counts, or -1 when one of them cannot tell.
    int32_t getTotal() const { return m_total; }
    // Back to the first sub; every sub is reset as well.
    void reset();

private:
    P<CArray> m_subs;
    P<IConstEnum> m_current;
    int32_t m_index = 0;
    int32_t m_total = 0;
    bool m_used = false;
};

// Yields the items of each added enumeration in turn.
class CMultiEnum : public CObject, public virtual IEnum {
public:
    // CInvalidObjectStateError once the enumeration has been used.
    void add(IEnum* sub);

    bool hasMoreElements() override;
    int32_t getCount() override;
    P<IBase> next() override;
    void reset() override;
    P<IBase> nextMutable() override;

private:
    CMultiEnumWalk m_walk;
};

// The read-only form of CMultiEnum.
class CConstMultiEnum : public CObject, public virtual IConstEnum {
public:
    // CInvalidObjectStateError once the enumeration has been used.
    void add(IConstEnum* sub);

    bool hasMoreElements() override;
    int32_t getCount() override;
    P<IBase> next() override;
    void reset() override;

private:
    CMultiEnumWalk m_walk;
};

} // namespace tessel
