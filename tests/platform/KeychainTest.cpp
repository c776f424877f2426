// The keychain contract, run against every backend: the in-memory keychain and the Secret Service.
//
// The Secret Service cases touch a real keyring, so they run only on a private session bus with a
// throw-away keyring: tests/platform/with-private-keyring.sh sets that up and is registered with CTest
// (ctest -R SecretService). Run directly, test_platform skips them.
#include "platform/KeychainFactory.h"
#include "platform/MemoryKeychain.h"
#include "platform/SecretServiceKeychain.h"

#include <QMutex>
#include <QMutexLocker>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <thread>
#include <type_traits>
#include <vector>

using namespace platform;

namespace {

// Names one item by service and account. The store is set only when data protection is asked for;
// otherwise the query keeps its default, which the tests take as the legacy store.
KeychainQuery item(const QString& service, const QString& account, bool dataProtection = false)
{
    KeychainQuery q = KeychainQuery::item(service, account);
    if (dataProtection)
        q.useDataProtection = true;
    return q;
}

// Leaves the service unset, so the query matches the account under every service of one store.
KeychainQuery byAccount(const QString& account, bool dataProtection = false)
{
    KeychainQuery q;
    q.account = account;
    if (dataProtection)
        q.useDataProtection = true;
    return q;
}

KeychainQuery byService(const QString& service)
{
    KeychainQuery q;
    q.service = service;
    return q;
}

// With neither service nor account the query matches everything in the chosen store. As the
// argument of remove it empties that store.
KeychainQuery wholeStore(bool dataProtection)
{
    KeychainQuery q;
    q.useDataProtection = dataProtection;
    return q;
}

// Works on its own copy of the query. The accessibility is always assigned, so leaving it out also
// clears one the query already had.
KeychainQuery withData(KeychainQuery q, const QByteArray& data, std::optional<QString> accessible = {})
{
    q.data = data;
    q.accessible = std::move(accessible);
    return q;
}

// Meant as the second argument of update, where a field left unset means "keep what the item has".
KeychainQuery dataChange(const QByteArray& data)
{
    KeychainQuery q;
    q.data = data;
    return q;
}

// Sets *skip unless the Secret Service cases were asked for; when they were, fails unless the keyring is
// the private one of with-private-keyring.sh and answers.
void requirePrivateSecretService(bool* skip)
{
    *skip = qgetenv("VESK_TEST_SECRET_SERVICE") != "1";
    if (*skip)
        return;
    // Asking for these cases without the private keyring is a failure and not a skip, because wipe
    // would empty whichever keyring answers.
    ASSERT_FALSE(qEnvironmentVariableIsEmpty("VESK_PRIVATE_KEYRING"))
        << "VESK_TEST_SECRET_SERVICE=1 outside tests/platform/with-private-keyring.sh: refusing to touch "
           "a keyring that was not made for the test";
    ASSERT_TRUE(SecretServiceKeychain::isAvailable()) << "no Secret Service answers on the private bus";
}

// Runs the same tests against each backend, with both stores emptied before and after each test.
// Since the Secret Service keeps its items beyond the object, a test may not rely on a new backend
// being empty without the wipe.
template <typename Backend>
class KeychainContract : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Decided at compile time: the in-memory backend never looks at the environment and is not
        // skipped.
        if constexpr (std::is_same_v<Backend, SecretServiceKeychain>) {
            bool skip = false;
            requirePrivateSecretService(&skip);
            // A fatal failure in the helper leaves only the helper. Without this return the set-up
            // would go on to open and wipe a keyring that was just refused.
            if (HasFatalFailure())
                return;
            if (skip)
                GTEST_SKIP() << "run through tests/platform/with-private-keyring.sh (ctest -R SecretService)";
        }
        keychain = std::make_unique<Backend>();
        wipe();
    }

    void TearDown() override
    {
        // GoogleTest calls TearDown even when SetUp skipped or failed, and then no keychain was
        // made.
        if (keychain)
            wipe();
    }

    // Both stores emptied (the Secret Service keyring outlives the fixture).
    void wipe()
    {
        // A test may have taken the entitlement away, and without it emptying the data-protection
        // store would be refused.
        keychain->setDataProtectionEntitled(true);
        for (bool dataProtection : {false, true}) {
            const OSStatus status = keychain->remove(wholeStore(dataProtection));
            // An empty store answers itemNotFound, which is as good as success here.
            ASSERT_TRUE(status == keychain::success || status == keychain::itemNotFound) << status;
        }
    }

    void addAll(const std::vector<KeychainQuery>& items)
    {
        // Stops at the first add that fails, but leaves only this helper; the test itself
        // continues and will usually fail on a missing item.
        for (const KeychainQuery& q : items)
            ASSERT_EQ(keychain->add(q), keychain::success)
                << q.service.value_or(QString()).toStdString() << "/" << q.account.value_or(QString()).toStdString();
    }

    // "service/account" of every match, in the order answered.
    QStringList names(KeychainQuery query, KeychainMatchLimit limit = KeychainMatchLimit::all)
    {
        query.matchLimit = limit;
        QList<KeychainItem> out;
        const OSStatus status = keychain->copyMatching(query, &out);
        // Finding nothing is a valid answer and gives an empty list. Any other status, such as a
        // missing entitlement, is reported so that it does not pass for an empty store.
        EXPECT_TRUE(status == keychain::success || status == keychain::itemNotFound) << status;
        QStringList result;
        for (const KeychainItem& it : out)
            result << it.service + QLatin1Char('/') + it.account;
        return result;
    }

    // The single item a query finds, with its data.
    KeychainItem one(KeychainQuery query)
    {
        query.returnData = true;
        // Asks for all matches, although one is expected, so that a second item makes the size
        // check fail and does not stay hidden behind a limit of one.
        query.matchLimit = KeychainMatchLimit::all;
        QList<KeychainItem> out;
        EXPECT_EQ(keychain->copyMatching(query, &out), keychain::success);
        EXPECT_EQ(out.size(), 1);
        // Gives a default item when the list is empty, so the caller's checks fail in the ordinary
        // way and no access goes out of range.
        return out.value(0);
    }

    // Made in SetUp and null if the test was skipped or refused.
    std::unique_ptr<Backend> keychain;
};

// Supplies the readable suffix of the suite's name, as in KeychainContract/Memory, in place of a
// number.
struct BackendNames {
    template <typename T>
    static std::string GetName(int)
    {
        return std::is_same_v<T, SecretServiceKeychain> ? "SecretService" : "Memory";
    }
};

using Backends = ::testing::Types<MemoryKeychain, SecretServiceKeychain>;
TYPED_TEST_SUITE(KeychainContract, Backends, BackendNames);

// Members of the fixture are reached through this-> in these tests, because the base class depends
// on the backend type and plain names would not be looked up there.
TYPED_TEST(KeychainContract, AnswersTheStatusOfEachOperation)
{
    using Op = std::function<OSStatus(Keychain&)>;
    // One operation and the status it must give, run against the three items the loop below
    // prepares.
    struct Case {
        const char* what;
        Op op;
        OSStatus expected;
    };
    const Case cases[] = {
        {"find an item", [](Keychain& k) { return k.copyMatching(item("mail", "kim")); }, keychain::success},
        {"find an unknown account", [](Keychain& k) { return k.copyMatching(item("mail", "nobody")); },
         keychain::itemNotFound},
        {"find a legacy item in the data-protection store",
         [](Keychain& k) { return k.copyMatching(item("mail", "kim", true)); }, keychain::itemNotFound},
        {"find a data-protection item in the legacy store",
         [](Keychain& k) { return k.copyMatching(item("mail", "lee")); }, keychain::itemNotFound},
        {"add an item again", [](Keychain& k) { return k.add(withData(item("mail", "kim"), "other")); },
         keychain::duplicateItem},
        {"add the same service and account to the other store",
         [](Keychain& k) { return k.add(withData(item("mail", "kim", true), "k2")); }, keychain::success},
        {"add the account under another service",
         [](Keychain& k) { return k.add(withData(item("chat", "kim"), "k3")); }, keychain::success},
        {"add an item without service and account again",
         [](Keychain& k) { return k.add(withData(KeychainQuery{}, "x")); }, keychain::duplicateItem},
        {"add empty service and account, which absent ones stand for",
         [](Keychain& k) { return k.add(withData(item("", ""), "x")); }, keychain::duplicateItem},
        {"update an item", [](Keychain& k) { return k.update(item("mail", "kim"), dataChange("new")); },
         keychain::success},
        {"update an unknown item", [](Keychain& k) { return k.update(item("mail", "nobody"), dataChange("new")); },
         keychain::itemNotFound},
        {"update a data-protection item through the legacy store",
         [](Keychain& k) { return k.update(item("mail", "lee"), dataChange("new")); }, keychain::itemNotFound},
        {"update with nothing to change", [](Keychain& k) { return k.update(item("mail", "kim"), KeychainQuery{}); },
         keychain::param},
        {"remove an item", [](Keychain& k) { return k.remove(item("mail", "kim")); }, keychain::success},
        {"remove an unknown item", [](Keychain& k) { return k.remove(item("mail", "nobody")); },
         keychain::itemNotFound},
        {"remove a data-protection item through the legacy store",
         [](Keychain& k) { return k.remove(item("mail", "lee")); }, keychain::itemNotFound},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Prepared anew for each case, since several operations succeed and change the store; the
        // order of the cases therefore doesn't matter.
        this->wipe();
        // The item mail/kim is only in the legacy store and mail/lee only in the data-protection
        // store. Asking for either in the other store must find nothing, which is what the cases
        // with crossed stores rely on.
        this->addAll({withData(item("mail", "kim"), "k1", QString::fromLatin1(keychain::accessibleWhenUnlocked)),
                      withData(item("mail", "lee", true), "l1")});
        // An item with neither service nor account is legal, but there can be only one. Adding it
        // again, with absent or with empty names, is a duplicate.
        ASSERT_EQ(this->keychain->add(withData(KeychainQuery{}, "anonymous")), keychain::success);
        EXPECT_EQ(c.op(*this->keychain), c.expected);
    }
}

TYPED_TEST(KeychainContract, LeavesTheResultListEmptyWhenNothingMatches)
{
    // Starts with an old entry, so the test fails if a search without matches leaves the list
    // untouched.
    QList<KeychainItem> out{KeychainItem{"stale", "stale", "stale", std::nullopt, false}};
    EXPECT_EQ(this->keychain->copyMatching(item("mail", "nobody"), &out), keychain::itemNotFound);
    EXPECT_TRUE(out.isEmpty());
}

TYPED_TEST(KeychainContract, RefusesTheDataProtectionStoreWithoutEntitlement)
{
    auto& k = *this->keychain;
    this->addAll({withData(item("mail", "kim"), "k1"), withData(item("mail", "lee", true), "l1")});
    // Dropped only after the items are in place, as adding mail/lee needs the entitlement.
    k.setDataProtectionEntitled(false);

    using Op = std::function<OSStatus(Keychain&)>;
    // Some of these calls would have another answer with the entitlement: the second add of
    // mail/lee would be duplicateItem and the empty update would be param. The missing entitlement
    // has to be reported before either.
    const std::pair<const char*, Op> refused[] = {
        {"find", [](Keychain& k) { return k.copyMatching(item("mail", "lee", true)); }},
        {"find the whole store", [](Keychain& k) { return k.copyMatching(wholeStore(true)); }},
        {"add", [](Keychain& k) { return k.add(withData(item("mail", "new", true), "n")); }},
        {"add a duplicate", [](Keychain& k) { return k.add(withData(item("mail", "lee", true), "n")); }},
        {"update", [](Keychain& k) { return k.update(item("mail", "lee", true), dataChange("changed")); }},
        {"update with nothing to change", [](Keychain& k) { return k.update(wholeStore(true), KeychainQuery{}); }},
        {"remove", [](Keychain& k) { return k.remove(byAccount("lee", true)); }},
    };
    for (const auto& [what, op] : refused) {
        SCOPED_TRACE(what);
        EXPECT_EQ(op(k), keychain::missingEntitlement);
    }

    // The legacy store works as usual meanwhile.
    EXPECT_EQ(k.copyMatching(item("mail", "kim")), keychain::success);
    EXPECT_EQ(k.add(withData(item("mail", "new"), "n")), keychain::success);
    EXPECT_EQ(k.update(item("mail", "kim"), dataChange("k2")), keychain::success);
    EXPECT_EQ(k.remove(item("mail", "new")), keychain::success);

    // Nothing refused took effect.
    k.setDataProtectionEntitled(true);
    // The store can be looked into again only now. It must hold mail/lee alone, without the
    // refused mail/new, and with its first data.
    EXPECT_EQ(this->names(wholeStore(true)), QStringList{"mail/lee"});
    EXPECT_EQ(this->one(item("mail", "lee", true)).data, "l1");
    EXPECT_EQ(this->one(item("mail", "kim")).data, "k2");

    // The entitlement can also be withheld from the start. The item chat/kim was not added earlier
    // in this test, so the last add succeeds whether or not the two objects share their storage.
    TypeParam unentitled(false);
    EXPECT_EQ(unentitled.copyMatching(item("mail", "lee", true)), keychain::missingEntitlement);
    EXPECT_EQ(unentitled.add(withData(item("mail", "other", true), "o")), keychain::missingEntitlement);
    EXPECT_EQ(unentitled.add(withData(item("chat", "kim"), "c")), keychain::success);
}

TYPED_TEST(KeychainContract, FindsByAccountAcrossServicesInAddOrder)
{
    // The services are added out of alphabetical order, so a backend that sorts its matches gives
    // a different list from one that keeps the order of adding.
    this->addAll({withData(item("zeta", "kim"), "1"), withData(item("alpha", "other"), "2"),
                  withData(item("alpha", "kim"), "3"), withData(item("mid", "kim"), "4"),
                  withData(item("first", "kim", true), "5")});

    EXPECT_EQ(this->names(byAccount("kim")), (QStringList{"zeta/kim", "alpha/kim", "mid/kim"}));
    // A limit of one must give the match added first, not just any match.
    EXPECT_EQ(this->names(byAccount("kim"), KeychainMatchLimit::one), QStringList{"zeta/kim"});
    EXPECT_EQ(this->names(byService("alpha")), (QStringList{"alpha/other", "alpha/kim"}));
    EXPECT_EQ(this->names(wholeStore(false)), (QStringList{"zeta/kim", "alpha/other", "alpha/kim", "mid/kim"}));
    EXPECT_EQ(this->names(byAccount("kim", true)), QStringList{"first/kim"});

    // Updating keeps an item's place; removing and adding again moves it to the end.
    KeychainQuery accessibility;
    accessibility.accessible = QString::fromLatin1(keychain::accessibleAfterFirstUnlock);
    // One update changes only the accessibility and the next only the data. A backend that updates
    // by removing and adding again would lose the item's place in either case.
    ASSERT_EQ(this->keychain->update(item("zeta", "kim"), accessibility), keychain::success);
    ASSERT_EQ(this->keychain->update(item("alpha", "kim"), dataChange("changed")), keychain::success);
    EXPECT_EQ(this->names(byAccount("kim")), (QStringList{"zeta/kim", "alpha/kim", "mid/kim"}));
    ASSERT_EQ(this->keychain->remove(item("zeta", "kim")), keychain::success);
    ASSERT_EQ(this->keychain->add(withData(item("zeta", "kim"), "6")), keychain::success);
    EXPECT_EQ(this->names(byAccount("kim")), (QStringList{"alpha/kim", "mid/kim", "zeta/kim"}));
}

TYPED_TEST(KeychainContract, ReturnsAttributesAlwaysAndDataOnlyWhenAsked)
{
    const QString whenUnlocked = QString::fromLatin1(keychain::accessibleWhenUnlocked);
    // The second item is added without accessibility, and must later be answered as having none,
    // not as having some default.
    this->addAll({withData(item("mail", "kim"), "secret", whenUnlocked), withData(item("mail", "lee", true), "l1")});

    for (bool returnData : {false, true}) {
        SCOPED_TRACE(returnData ? "with data" : "without data");
        // The service "mail" exists in both stores, but this query is for the legacy one, so
        // mail/lee must not appear and the size is one.
        KeychainQuery q = byService("mail");
        q.returnData = returnData;
        QList<KeychainItem> out;
        ASSERT_EQ(this->keychain->copyMatching(q, &out), keychain::success);
        ASSERT_EQ(out.size(), 1);
        EXPECT_EQ(out[0].service, "mail");
        EXPECT_EQ(out[0].account, "kim");
        EXPECT_EQ(out[0].accessible, whenUnlocked);
        EXPECT_FALSE(out[0].dataProtection);
        // When data was not asked for, the field is empty although the search succeeded. Callers
        // can't tell this from an item whose data is empty.
        EXPECT_EQ(out[0].data, returnData ? QByteArray("secret") : QByteArray());
    }

    // The flag and the absent accessibility come back as stored, this time through the
    // data-protection store.
    const KeychainItem protectedItem = this->one(item("mail", "lee", true));
    EXPECT_TRUE(protectedItem.dataProtection);
    EXPECT_EQ(protectedItem.accessible, std::nullopt);
    EXPECT_EQ(protectedItem.data, "l1");
}

TYPED_TEST(KeychainContract, UpdateChangesOnlyWhatIsGiven)
{
    const QString ak = QString::fromLatin1(keychain::accessibleWhenUnlocked);
    const QString cku = QString::fromLatin1(keychain::accessibleAfterFirstUnlockThisDeviceOnly);
    // An unset new value means the update does not mention that field, so the expected value
    // afterwards is the earlier one.
    struct Case {
        const char* what;
        std::optional<QString> accessibleBefore;
        std::optional<QByteArray> newData;
        std::optional<QString> newAccessible;
        QByteArray dataAfter;
        std::optional<QString> accessibleAfter;
    };
    const Case cases[] = {
        {"data keeps accessibility", ak, QByteArray("new"), std::nullopt, "new", ak},
        {"accessibility keeps data", ak, std::nullopt, cku, "old", cku},
        {"both at once", ak, QByteArray("new"), cku, "new", cku},
        {"data of an item without accessibility", std::nullopt, QByteArray("new"), std::nullopt, "new", std::nullopt},
        {"accessibility for an item that had none", std::nullopt, std::nullopt, cku, "old", cku},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        this->wipe();
        // Begins with the data "old" in each case, which is why the cases that change only the
        // accessibility expect "old" afterwards.
        this->addAll({withData(item("mail", "kim"), "old", c.accessibleBefore)});
        KeychainQuery changes;
        changes.data = c.newData;
        changes.accessible = c.newAccessible;
        ASSERT_EQ(this->keychain->update(item("mail", "kim"), changes), keychain::success);

        const KeychainItem after = this->one(wholeStore(false)); // exactly one item: no old version left
        EXPECT_EQ(after.data, c.dataAfter);
        EXPECT_EQ(after.accessible, c.accessibleAfter);
    }
}

TYPED_TEST(KeychainContract, UpdateAndRemoveReachEveryMatch)
{
    auto& k = *this->keychain;
    // Two legacy items match the account "kim". The item b/lee differs in account and the third
    // "kim" is in the other store; both have to come through the update and the removal unharmed.
    this->addAll({withData(item("a", "kim"), "a1"), withData(item("b", "kim"), "b1"), withData(item("b", "lee"), "b2"),
                  withData(item("a", "kim", true), "p1")});

    ASSERT_EQ(k.update(byAccount("kim"), dataChange("new")), keychain::success);
    EXPECT_EQ(this->one(item("a", "kim")).data, "new");
    EXPECT_EQ(this->one(item("b", "kim")).data, "new");
    EXPECT_EQ(this->one(item("b", "lee")).data, "b2");
    EXPECT_EQ(this->one(item("a", "kim", true)).data, "p1");

    ASSERT_EQ(k.remove(byAccount("kim")), keychain::success);
    EXPECT_EQ(this->names(wholeStore(false)), QStringList{"b/lee"});
    EXPECT_EQ(this->names(wholeStore(true)), QStringList{"a/kim"});
    // The legacy store has no "kim" left. The one still in the data-protection store doesn't
    // count, so the answer is itemNotFound.
    EXPECT_EQ(k.remove(byAccount("kim")), keychain::itemNotFound);
}

TYPED_TEST(KeychainContract, KeepsBinaryDataByteForByte)
{
    QByteArray everyByte;
    // The counter is an int because an eight-bit char could never reach 256 and the loop would not
    // end.
    for (int b = 0; b < 256; ++b)
        everyByte.append(static_cast<char>(b));
    // The lengths are given where the bytes include NUL. Built from the pointer alone, "a\0b\0\0c"
    // would end at its first NUL and hold one byte, not six.
    const struct {
        const char* what;
        QByteArray data;
    } cases[] = {
        {"empty", QByteArray()},
        {"NUL bytes inside", QByteArray("a\0b\0\0c", 6)},
        {"NUL bytes only", QByteArray(4, '\0')},
        {"not UTF-8", QByteArray("\xff\xfe\xc3\x28", 4)},
        {"every byte value", everyByte},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        this->wipe();
        ASSERT_EQ(this->keychain->add(withData(item("blob", "kim"), c.data)), keychain::success);
        EXPECT_EQ(this->one(item("blob", "kim")).data, c.data);

        // Updating to twice the data also changes the length. In the empty case the new data is
        // empty as well, yet it is given, so the update must succeed and not be taken as having
        // nothing to change.
        ASSERT_EQ(this->keychain->update(item("blob", "kim"), dataChange(c.data + c.data)), keychain::success);
        EXPECT_EQ(this->one(item("blob", "kim")).data, c.data + c.data);
    }
}

TYPED_TEST(KeychainContract, LetsOneOfConcurrentAddsOfAnItemIn)
{
    // All threads use the same keychain object, so this checks the backend's own locking as well
    // as its test for duplicates.
    constexpr int threads = 6;
    std::atomic<int> added{0};
    std::atomic<int> duplicates{0};
    std::vector<std::thread> workers;
    for (int i = 0; i < threads; ++i) {
        // The index is captured by value, since the loop goes on changing it while the threads
        // run.
        workers.emplace_back([&, i] {
            // All six try to add race/kim, so one must succeed and the other five must be told it
            // is a duplicate. A check and an insert that are not one step could let two in.
            const OSStatus shared = this->keychain->add(withData(item("race", "kim"), QByteArray::number(i)));
            (shared == keychain::success ? added : duplicates)++;
            // Each thread also adds an account of its own, "0" to "5". The status is not looked at
            // here, but an item lost in the race shows in the final count.
            this->keychain->add(withData(item("race", QString::number(i)), "own"));
        });
    }
    for (std::thread& t : workers)
        t.join();

    EXPECT_EQ(added.load(), 1);
    EXPECT_EQ(duplicates.load(), threads - 1);
    // Six own items and the shared one make seven.
    EXPECT_EQ(this->names(byService("race")).size(), threads + 1);
}

// --- choosing the keychain at start-up ---

class EnvOverride {
public:
    // Sets the variable, or removes it when no value is given, until the object goes out of scope.
    // An empty value is set as such and differs from none.
    EnvOverride(const char* name, std::optional<QByteArray> value)
        : m_name(name)
    {
        // Left unset when the variable did not exist, so that the destructor removes it again and
        // does not leave it behind as empty.
        if (qEnvironmentVariableIsSet(name))
            m_old = qgetenv(name);
        value ? qputenv(name, *value) : qunsetenv(name);
    }
    ~EnvOverride() { m_old ? qputenv(m_name, *m_old) : qunsetenv(m_name); }
    // A copy would put the old value back a second time, possibly over a later change.
    EnvOverride(const EnvOverride&) = delete;
    EnvOverride& operator=(const EnvOverride&) = delete;

private:
    // Only the pointer is kept, so the name has to outlive the object, as a string literal does.
    const char* m_name;
    std::optional<QByteArray> m_old;
};

// Collects the warnings logged while it exists.
class WarningCapture {
public:
    // Only one capture may exist at a time: a second would clear the shared list and take this
    // class's own handler for the previous one, so the original would not be restored.
    WarningCapture()
    {
        QMutexLocker lock(&s_mutex);
        s_warnings.clear();
        s_previous = qInstallMessageHandler(&WarningCapture::handle);
    }
    ~WarningCapture() { qInstallMessageHandler(s_previous); }
    WarningCapture(const WarningCapture&) = delete;
    WarningCapture& operator=(const WarningCapture&) = delete;

    QStringList warnings() const
    {
        // Messages may be logged from other threads, so the list is read under the lock and handed
        // out as a copy.
        QMutexLocker lock(&s_mutex);
        return s_warnings;
    }

private:
    static void handle(QtMsgType type, const QMessageLogContext&, const QString& message)
    {
        // Nothing is passed on to the previous handler: while a capture exists, warnings go only
        // to the list and messages of the remaining kinds are dropped.
        if (type != QtWarningMsg && type != QtCriticalMsg)
            return;
        QMutexLocker lock(&s_mutex);
        s_warnings << message;
    }

    // These are static because Qt takes a plain function as its handler, with no way to hand it an
    // object.
    static inline QtMessageHandler s_previous = nullptr;
    static inline QMutex s_mutex;
    static inline QStringList s_warnings;
};

TEST(KeychainFactory, SeesNoSecretServiceWithoutANamedSessionBus)
{
    // An empty folder, in which a client falling back to the runtime directory finds no bus
    // socket.
    QTemporaryDir runtimeWithoutBus;
    ASSERT_TRUE(runtimeWithoutBus.isValid());
    // An unset value removes the variable while an empty one sets it to nothing, and the cases
    // cover both for the address.
    const struct {
        const char* what;
        std::optional<QByteArray> address;
        std::optional<QByteArray> runtimeDir;
    } cases[] = {
        {"no address, runtime dir without a bus socket", std::nullopt, runtimeWithoutBus.path().toLocal8Bit()},
        {"no address, no runtime dir", std::nullopt, std::nullopt},
        {"empty address", QByteArray(), runtimeWithoutBus.path().toLocal8Bit()},
        {"an address asking for a bus to be launched", QByteArray("autolaunch:"), std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Both overrides end with each round of the loop, so every case starts from the real
        // environment.
        EnvOverride address("DBUS_SESSION_BUS_ADDRESS", c.address);
        EnvOverride runtime("XDG_RUNTIME_DIR", c.runtimeDir);
        EXPECT_FALSE(SecretServiceKeychain::isAvailable());
    }
}

// Without a Secret Service nothing passes for storage: every call answers notAvailable, so that what
// an item protects reads as unreadable rather than as never set.
TEST(KeychainFactory, FallsBackToAnUnavailableKeychainWithOneWarning)
{
    QTemporaryDir runtimeWithoutBus;
    ASSERT_TRUE(runtimeWithoutBus.isValid());
    EnvOverride address("DBUS_SESSION_BUS_ADDRESS", std::nullopt);
    EnvOverride runtime("XDG_RUNTIME_DIR", runtimeWithoutBus.path().toLocal8Bit());

    // Set up before the keychain is made, because the warning is expected during that call.
    WarningCapture capture;
    const std::unique_ptr<Keychain> keychain = makeSystemKeychain();

    const QStringList warnings = capture.warnings();
    // Has to be an ASSERT, as the checks below read the first entry.
    ASSERT_EQ(warnings.size(), 1) << warnings.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(warnings[0].contains(QLatin1String("unavailable")));
    // One warning also means one line, so that it stays a single entry in a log.
    EXPECT_FALSE(warnings[0].contains(QLatin1Char('\n')));

    EXPECT_EQ(keychain->add(withData(item("mail", "kim"), "k")), keychain::notAvailable);
    EXPECT_EQ(keychain->copyMatching(item("mail", "kim")), keychain::notAvailable) << "never \"not found\"";
    EXPECT_EQ(keychain->update(item("mail", "kim"), withData(item("mail", "kim"), "j")), keychain::notAvailable);
    EXPECT_EQ(keychain->remove(item("mail", "kim")), keychain::notAvailable);
}

TEST(KeychainFactory, PrefersTheSecretServiceWhenOneAnswers)
{
    // These tests do not use the fixture, so they make its check for the private keyring
    // themselves, including the return after a fatal failure.
    bool skip = false;
    requirePrivateSecretService(&skip);
    if (HasFatalFailure())
        return;
    if (skip)
        GTEST_SKIP() << "run through tests/platform/with-private-keyring.sh (ctest -R SecretService)";

    WarningCapture capture;
    const std::unique_ptr<Keychain> keychain = makeSystemKeychain();
    // The cast gives null for any other kind of keychain, so falling back to the unavailable one
    // fails here.
    EXPECT_NE(dynamic_cast<SecretServiceKeychain*>(keychain.get()), nullptr);
    EXPECT_TRUE(capture.warnings().isEmpty()) << capture.warnings().join(QLatin1Char('\n')).toStdString();
}

} // namespace
