// Business objects, business lists and the application controller.
#include "kursvang/foundation/business_obj.h"
#include "stream_test_support.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <random>
#include <vector>

using namespace kursvang;
using namespace kursvang::test;

namespace {

// A small business class with one value, a validation rule and a sum.
class TTestPost : public TBusinessObj {
public:
    KURSVANG_BUSINESS_CLASS(TTestPost)
    std::uint16_t RegId() const override { return 9100; }
    // Amount is cleared only when the bit of value 2 is set in initMode: modes 2 and 3 reset it,
    // mode 1 leaves it as it was.
    void Init(TBusinessObj* owner, std::uint8_t initMode) override {
        TBusinessObj::Init(owner, initMode);
        if (initMode & 2) {
            Amount = 0;
        }
    }
    // The base call has to come first: it throws for a source of an unsuitable class, so the cast
    // below is reached only with a TTestPost or a class derived from it, and a refused Assign
    // leaves Amount untouched.
    void Assign(const TBusinessObj& source, std::uint8_t mode, std::int32_t key,
                std::int32_t extra) override {
        TBusinessObj::Assign(source, mode, key, extra);
        Amount = static_cast<const TTestPost&>(source).Amount;
    }
    using TBusinessObj::IsEqual;
    // The base comparison runs first and && stops at its false, so other is cast only after the
    // base has accepted it.
    bool IsEqual(const TBusinessObj* other, std::uint8_t mode, std::int32_t key,
                 std::int32_t extra) const override {
        return TBusinessObj::IsEqual(other, mode, key, extra) &&
               static_cast<const TTestPost*>(other)->Amount == Amount;
    }
    // message and errorField are written here only on failure; a caller must look at the result
    // before using them.
    bool Validate(const TObjBase* context, std::int32_t level, std::uint8_t mode, std::int32_t key,
                  std::string& message, std::int32_t& errorField) const override {
        if (!TBusinessObj::Validate(context, level, mode, key, message, errorField)) {
            return false;
        }
        if (Amount < 0) {
            message = "Beløbet må ikke være negativt";
            errorField = 9101;
            return false;
        }
        return true;
    }
    // Returns false when there is something to warn about, and appends to warnings without
    // clearing what earlier calls put there.
    bool GetWarnings(const TObjBase*, std::int32_t, std::uint8_t, std::int32_t,
                     std::vector<std::string>& warnings) const override {
        if (Amount > 1000) {
            warnings.push_back("Stort beløb");
            return false;
        }
        return true;
    }
    // Sets sum instead of adding to it; adding up several objects is left to the caller, as the
    // list does for its items.
    void CalcSum(const TObjBase*, std::int32_t, std::int32_t, std::int32_t, double& sum) const override {
        sum = Amount;
    }
    // Load must read in the order written here: the base part first, then Amount.
    void Save(TStrmDskObj& s) const override {
        TBusinessObj::Save(s);
        s.WriteDouble(Amount);
    }
    void Load(TStrmDskObj& s) override {
        TBusinessObj::Load(s);
        Amount = s.ReadDouble();
    }
    double Amount = 0;
};

// Adds no data and inherits id 9100; it is there to be a distinct derived class in the assignment
// test.
class TTestSpecialPost : public TTestPost {
public:
    KURSVANG_BUSINESS_CLASS(TTestSpecialPost)
};

// A stream that also knows the test classes and the business classes.
class TTestStream : public TStrmDskObj {
public:
    // The base factory is asked first, so the ids below count only where it returns null. An id
    // unknown to both gives null.
    std::unique_ptr<TObjStrmBase> CreateObjById(std::uint16_t id) override {
        if (auto obj = TStrmDskObj::CreateObjById(id)) {
            return obj;
        }
        switch (id) {
        case 9000:
            return LoadObject<TBusinessObj>(*this);
        case 9001:
            return LoadObject<TBusinessObjList>(*this);
        case 9100:
            return LoadObject<TTestPost>(*this);
        default:
            return nullptr;
        }
    }
};

// The caller owns the returned post. An owner passed in merely lists it as a child and does not
// keep it alive.
std::unique_ptr<TTestPost> Post(double amount, TBusinessObj* owner = nullptr) {
    auto p = MakeBusinessObj<TTestPost>(owner);
    p->Amount = amount;
    return p;
}

} // namespace

TEST(BusinessObj, AssignAcceptsDerivedSourcesOnly) {
    auto base = Post(1);
    auto special = MakeBusinessObj<TTestSpecialPost>(nullptr);
    special->Amount = 5;
    base->Assign(*special, 0, 0, 0);
    EXPECT_EQ(base->Amount, 5);
    // ClassText comes along with the assigned values, so base now carries the name of the derived
    // class.
    EXPECT_EQ(base->ClassText, "TTestSpecialPost");
    try {
        special->Assign(*Post(2), 0, 0, 0);
        FAIL();
    } catch (const EBusinessObjError& e) {
        EXPECT_STREQ(e.what(), "TTestPost er ikke assignment kompatibel med TTestSpecialPost");
    }
    // The refused source held 2; the 5 still here shows that the class check came before any
    // copying.
    EXPECT_EQ(special->Amount, 5);
}

// Both parents hold 1, so from here on only the children, 10 and 11, can make them differ.
TEST(BusinessObj, OwnersChildrenAndCompareModes) {
    auto a = Post(1);
    auto b = Post(1);
    auto childA = Post(10, a.get());
    auto childB = Post(11, b.get());
    EXPECT_EQ(a->Children().Count(), 1);
    EXPECT_EQ(childA->Owner(), a.get());
    EXPECT_TRUE(a->IsEqual(b.get(), 0, 0, 0)); // mode 0 ignores the children
    a->CompareMode = 1;
    EXPECT_FALSE(a->IsEqual(b.get(), 0, 0, 0));
    a->CompareMode = 2;
    EXPECT_FALSE(a->IsEqual(b.get(), 0, 0, 0));
    // Mode 2 compares the children by content: with 10 on both sides the call that was false a
    // moment ago is true, although the children are still two separate objects.
    childB->Amount = 10;
    EXPECT_TRUE(a->IsEqual(b.get(), 0, 0, 0));
    // A mode outside the known ones throws instead of counting as equal or unequal.
    a->CompareMode = 3;
    try {
        a->IsEqual(b.get(), 0, 0, 0);
        FAIL();
    } catch (const EBusinessObjError& e) {
        EXPECT_STREQ(e.what(), "Der opstod en ukendt fejl");
    }
    // Changing the owner is a move: the child leaves b's list in the same call that enters it in
    // a's.
    childB->SetOwner(a.get());
    EXPECT_EQ(a->Children().Count(), 2);
    EXPECT_EQ(b->Children().Count(), 0);
}

TEST(BusinessObj, ADestroyedChildLeavesItsOwner) {
    auto owner = Post(1);
    owner->CompareMode = 2;
    auto other = Post(1);
    other->CompareMode = 2;
    {
        auto child = Post(3, owner.get());
        EXPECT_EQ(owner->Children().Count(), 1);
    }
    // The owner no longer lists the freed child (it used to, and comparing read freed memory).
    EXPECT_EQ(owner->Children().Count(), 0);
    EXPECT_TRUE(owner->IsEqual(other.get(), 0, 0, 0));
    auto child = Post(4, owner.get());
    // The opposite order of destruction: the owner goes first, and the surviving child's Owner
    // becomes null instead of pointing at freed memory.
    owner.reset();
    EXPECT_EQ(child->Owner(), nullptr);
}

// Children leave their owner in any order (freed, or moved to another owner), the list searching
// from its end: the owner lists the rest in the order they came, by index and by IndexOf.
TEST(BusinessObj, ChildrenLeaveInAnyOrderAndTheRestKeepTheirOrder) {
    auto owner = Post(0);
    auto other = Post(0);
    std::vector<std::unique_ptr<TTestPost>> children;
    for (int i = 0; i < 400; ++i)
        children.push_back(Post(i, owner.get()));
    // The fixed seed makes the order repeatable, so a failure can be run again.
    std::mt19937 random(7);
    std::vector<int> order(400);
    for (int i = 0; i < 400; ++i)
        order[static_cast<std::size_t>(i)] = i;
    std::shuffle(order.begin(), order.end(), random);
    std::vector<bool> left(400, false);
    // 300 of the 400 children leave. Every third one, n = 0, 3, ... 297, moves to other, which
    // makes 100; 200 are freed and 100 stay, hence the two counts of 100 below.
    for (std::size_t n = 0; n < 300; ++n) {
        const int i = order[n];
        if (n % 3 == 0)
            children[static_cast<std::size_t>(i)]->SetOwner(other.get());
        else
            children[static_cast<std::size_t>(i)].reset();
        left[static_cast<std::size_t>(i)] = true;
        // Checked after each 50 departures, six times in all, since one check walks all 400
        // children.
        if (n % 50 == 49) {
            // The index expected in the owner's list; it advances only past children that stayed,
            // so it also ends as the expected count.
            std::int32_t at = 0;
            for (int c = 0; c < 400; ++c) {
                if (left[static_cast<std::size_t>(c)])
                    continue;
                ASSERT_EQ(owner->Children().GetItem(at), children[static_cast<std::size_t>(c)].get());
                ASSERT_EQ(owner->Children().IndexOf(children[static_cast<std::size_t>(c)].get()), at);
                ++at;
            }
            ASSERT_EQ(owner->Children().Count(), at);
        }
    }
    EXPECT_EQ(owner->Children().Count(), 100);
    EXPECT_EQ(other->Children().Count(), 100);
    // The remaining children leave last first, as a security frees its movements.
    for (int i = 399; i >= 0; --i)
        children[static_cast<std::size_t>(i)].reset();
    // The loop covers the moved children too, so both lists end empty. Entries freed earlier hold
    // null, and resetting those does nothing.
    EXPECT_EQ(owner->Children().Count(), 0);
    EXPECT_EQ(other->Children().Count(), 0);
}

// The live set is probed by address and closes the gaps on removal: after many objects come and go
// in a scrambled order, every survivor is still found and no freed address is.
TEST(BusinessObj, ControllerTracksManyObjectsThroughScrambledRemoval) {
    auto& controller = TAppController::Instance();
    // The controller is one shared instance that may already know other objects, so counts are
    // compared with this starting value.
    const std::size_t before = controller.LiveObjectCount();
    std::vector<std::unique_ptr<TTestPost>> posts;
    for (int i = 0; i < 5000; ++i) {
        posts.push_back(Post(i));
    }
    EXPECT_EQ(controller.LiveObjectCount(), before + posts.size());
    std::mt19937 rng(4711);
    // Shuffling the pointers separates the order of removal from the order of creation; taking
    // them from the back then frees 3000 scattered objects and leaves 2000.
    std::shuffle(posts.begin(), posts.end(), rng);
    // These addresses outlive their objects and may only be compared or looked up, never
    // dereferenced.
    std::vector<const TBusinessObj*> gone;
    for (std::size_t i = 0; i < 3000; ++i) {
        gone.push_back(posts.back().get());
        posts.pop_back();
    }
    EXPECT_EQ(controller.LiveObjectCount(), before + posts.size());
    for (const auto& p : posts) {
        ASSERT_TRUE(controller.IsLive(p.get()));
    }
    std::vector<const TBusinessObj*> live;
    for (const auto& p : posts) {
        live.push_back(p.get());
    }
    // binary_search below needs the addresses in sorted order.
    std::sort(live.begin(), live.end());
    for (const TBusinessObj* g : gone) {
        // An address may be handed out again to a survivor; only a truly freed one must read as dead.
        if (!std::binary_search(live.begin(), live.end(), g)) {
            ASSERT_FALSE(controller.IsLive(g));
        }
    }
    posts.clear();
    EXPECT_EQ(controller.LiveObjectCount(), before);
}

TEST(BusinessObj, ControllerKnowsLiveObjectsAndRecentForms) {
    auto& controller = TAppController::Instance();
    const std::size_t before = controller.LiveObjectCount();
    const TBusinessObj* seen = nullptr;
    {
        auto p = Post(1);
        // Kept beyond the end of the object so that its address can be looked up once more after
        // it is freed.
        seen = p.get();
        EXPECT_TRUE(controller.IsLive(seen));
        EXPECT_EQ(controller.LiveObjectCount(), before + 1);
    }
    EXPECT_FALSE(controller.IsLive(seen));
    // The addresses of plain ints serve as forms, as the test only needs eleven distinct pointers.
    int forms[11];
    for (int& f : forms) {
        controller.FormActivated(&f);
    }
    // The twelfth activation, for a list that keeps ten, newest first: it now holds forms 10, 10,
    // 9, 8 and so on down to 2. Destroying form 10 takes out both its entries, which leaves 8.
    controller.FormActivated(&forms[10]);
    auto recent = controller.RecentForms();
    ASSERT_EQ(recent.size(), 10u);
    EXPECT_EQ(recent[0], &forms[10]);
    EXPECT_EQ(recent[1], &forms[10]); // a form may stand twice
    controller.FormDestroyed(&forms[10]);
    EXPECT_EQ(controller.RecentForms().size(), 8u);
    // The controller outlives this test, so the addresses of the local array must be taken out
    // before it goes.
    for (int& f : forms) {
        controller.FormDestroyed(&f);
    }
}

TEST(BusinessObjList, EmptyListsAndCounts) {
    auto a = MakeBusinessObj<TBusinessObjList>(nullptr);
    auto b = MakeBusinessObj<TBusinessObjList>(nullptr);
    EXPECT_TRUE(a->IsEqual(b.get(), 0, 0, 0));
    // Starting at 99 shows that an empty list writes 0 to sum and does not just leave it alone.
    double sum = 99;
    a->CalcSum(nullptr, 0, 0, 0, sum);
    EXPECT_EQ(sum, 0.0);
    std::vector<std::string> warnings;
    EXPECT_TRUE(a->GetWarnings(nullptr, 0, 0, 0, warnings));
    b->Add(Post(1));
    EXPECT_FALSE(a->IsEqual(b.get(), 0, 0, 0));
}

TEST(BusinessObjList, IteratesItsItemsInOrder) {
    auto list = MakeBusinessObj<TBusinessObjList>(nullptr);
    EXPECT_EQ(list->begin(), list->end());
    auto other = Post(3);
    list->Add(Post(1));
    // AddRef takes a plain pointer to an object held elsewhere. The order of the calls decides the
    // index, so other stands at 1 between the two added posts.
    list->AddRef(other.get());
    list->Add(Post(2));
    std::vector<TBusinessObj*> seen;
    for (TBusinessObj* item : *list)
        seen.push_back(item);
    EXPECT_EQ(seen, (std::vector<TBusinessObj*>{list->GetItem(0), other.get(), list->GetItem(2)}));
    // With three items the valid indexes are 0 to 2; both the one past the end and the negative
    // one throw.
    EXPECT_THROW(list->GetItem(3), EListError);
    EXPECT_THROW(list->GetItem(-1), EListError);
}

TEST(BusinessObjList, NewCopyAndAssignMakeDeepCopies) {
    auto source = MakeBusinessObj<TBusinessObjList>(nullptr);
    source->Add(Post(1));
    source->Add(Post(2));
    auto copy = source->NewCopy(nullptr);
    auto& list = static_cast<TBusinessObjList&>(*copy);
    // This flag decides what Assign does with the items: a list that owns them gets new objects,
    // while refs further down, which does not, gets the source's own pointers.
    EXPECT_EQ(list.OwnsItems, 1);
    list.Assign(*source, 0, 0, 0);
    ASSERT_EQ(list.Count(), 2);
    // Different addresses but equal content, which together make it a deep copy.
    EXPECT_NE(list.GetItem(0), source->GetItem(0));
    EXPECT_TRUE(list.IsEqual(source.get(), 0, 0, 0));
    list.ItemAs<TTestPost>(1)->Amount = 7;
    EXPECT_FALSE(list.IsEqual(source.get(), 0, 0, 0));
    copy.reset(); // frees the copies, leaves the source's items alone (checked under ASan)
    EXPECT_EQ(source->ItemAs<TTestPost>(1)->Amount, 2);

    auto refs = MakeBusinessObj<TBusinessObjList>(nullptr); // OwnsItems 0: takes references
    refs->Assign(*source, 0, 0, 0);
    EXPECT_EQ(refs->GetItem(0), source->GetItem(0));
}

TEST(BusinessObjList, ValidationWarningsAndSumsGoThroughTheItems) {
    auto list = MakeBusinessObj<TBusinessObjList>(nullptr);
    list->Add(Post(5));
    list->Add(Post(-1));
    list->Add(Post(2000));
    std::string message;
    std::int32_t field = 0;
    EXPECT_FALSE(list->Validate(nullptr, 0, 0, 0, message, field));
    // The first post passes and the second fails; its text arrives with the class name and a colon
    // in front, and its field number unchanged.
    EXPECT_EQ(message, "TTestPost: Beløbet må ikke være negativt");
    EXPECT_EQ(field, 9101);
    list->PrefixMessages = 0;
    list->Validate(nullptr, 0, 0, 0, message, field);
    EXPECT_EQ(message, "Beløbet må ikke være negativt");
    // Turned on again because the expected warning below carries the class name as well.
    list->PrefixMessages = 1;
    // The entry already present must survive: the list appends its items' warnings after it.
    std::vector<std::string> warnings = {"tidligere"};
    EXPECT_FALSE(list->GetWarnings(nullptr, 0, 0, 0, warnings));
    EXPECT_EQ(warnings, (std::vector<std::string>{"tidligere", "TTestPost: Stort beløb"}));
    double sum = 0;
    list->CalcSum(nullptr, 0, 0, 0, sum);
    // 5 - 1 + 2000 = 2004: the post that fails validation still counts in the sum.
    EXPECT_EQ(sum, 2004.0);
}

TEST(BusinessObjList, StoredRecordAndRoundTrip) {
    TempDir dir;
    auto list = MakeBusinessObj<TBusinessObjList>(nullptr);
    // The three flags are set so that the round trip can tell stored ones from the one that is
    // not: KeepItemOwner goes in as 1 and comes back as 0.
    list->OwnsItems = 1;
    list->PrefixMessages = 0;
    list->KeepItemOwner = 1;
    list->Add(Post(1.5));
    const Bytes bytes = RecordBytes(*list, dir);
    // Numbers are stored low byte first: 0x29, 0x23 is 0x2329 = 9001, and 16, 0, 0, 0 is the
    // length of the class name that fills bytes 10 to 25.
    const Bytes head = {0x29, 0x23, 0, 0, 0x70, 0, 16, 0, 0, 0}; // 9001, flags, ClassText record
    EXPECT_EQ(Slice(bytes, 0, head.size()), head);
    EXPECT_EQ(std::string(bytes.begin() + 10, bytes.begin() + 26), "TBusinessObjList");
    EXPECT_EQ(Slice(bytes, 26, 4), (Bytes{0x69, 0, 1, 0})); // the items as a list record
    // The record ends with 1 and 0, matching OwnsItems and PrefixMessages as set above.
    EXPECT_EQ(Slice(bytes, bytes.size() - 2, 2), (Bytes{1, 0}));

    const std::string file = dir.File("list.dat");
    {
        // The inner scope ends the writing stream before the same file is opened for reading.
        TTestStream s;
        s.OpenWriteStrm(file);
        s.WriteHeaderStr("");
        list->Save(s);
    }
    // Reading needs the test stream, because the list holds a TTestPost and id 9100 is added by
    // its CreateObjById.
    TTestStream s;
    s.OpenReadStrm(file);
    s.ReadHeaderStr();
    auto back = s.ReadObj<TBusinessObjList>(9001);
    EXPECT_EQ(back->OwnsItems, 1);
    EXPECT_EQ(back->PrefixMessages, 0);
    EXPECT_EQ(back->KeepItemOwner, 0); // not stored
    EXPECT_TRUE(back->IsEqual(list.get(), 0, 0, 0));
    // Objects created while loading are registered with the controller just like those made in
    // code.
    EXPECT_TRUE(TAppController::Instance().IsLive(back->GetItem(0)));
}

// Files store every object's AssignChildren byte, and an object read from a
// file with it set must survive being assigned from a copy that then dies, as
// a dialog's accepted edit or its snapshot restore does: its children stay
// its own, and the byte stays as it was read.
TEST(BusinessObj, AnObjectReadWithAssignChildrenSurvivesAnAssignFromACopyThatDies) {
    TempDir dir;
    const std::string file = dir.File("post.dat");
    {
        TTestStream s;
        s.OpenWriteStrm(file);
        s.WriteHeaderStr("");
        Post(7)->Save(s);
    }
    Bytes bytes = ReadAll(file);
    const std::size_t assignChildrenAt = 268 + 2; // after the header and the class identifier
    // Confirms the value found at the computed offset, 270, before it is overwritten; a freshly
    // saved post stores 0 there.
    ASSERT_EQ(bytes[assignChildrenAt], 0);
    bytes[assignChildrenAt] = 1;
    WriteAll(file, bytes);
    TTestStream s;
    s.OpenReadStrm(file);
    s.ReadHeaderStr();
    std::unique_ptr<TTestPost> live = s.ReadObj<TTestPost>(9100);
    ASSERT_EQ(live->AssignChildren, 1);
    auto ownChild = Post(1, live.get());
    {
        std::unique_ptr<TBusinessObj> copy = live->NewCopy(nullptr);
        copy->Assign(*live, 1, 0, 0);
        static_cast<TTestPost&>(*copy).Amount = 8;
        // The copy gets a child of its own. If the assignment below handed it over, live would
        // list an object that is freed at the end of this block.
        auto copysChild = Post(2, copy.get());
        live->Assign(*copy, 1, 0, 0);
    }
    EXPECT_EQ(live->Amount, 8);
    ASSERT_EQ(live->Children().Count(), 1);
    EXPECT_EQ(live->Children().GetItem(0), ownChild.get());
    EXPECT_EQ(ownChild->Owner(), live.get());
    // RecordBytes leaves out the 268-byte header, so index 2 is the byte that was patched at 270
    // in the file.
    EXPECT_EQ(RecordBytes(*live, dir)[2], 1);
    live.reset();
    EXPECT_EQ(ownChild->Owner(), nullptr);
}
