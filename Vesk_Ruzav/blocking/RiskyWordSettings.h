#pragma once

#include "account/DeviceRoleStore.h"
#include "blocking/RiskyWords.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

class RedavPreferences;
struct Restriction;

namespace platform {
class Defaults;
class NotificationCenter;
} // namespace platform

// Which risky words the guard matches, as the standard defaults keep it: the two built-in levels that the
// organisation (or the parent) and the user switch, the organisation's custom words and the user's own.
//
// Keys: "org_risky_word_lists" and "org_custom_risky_words" (written by applyOrgRiskyWords, removed by
// OrgPolicy::clearOrgPolicy), "user_risky_word_lists" and "user_custom_risky_words" (written by the user
// operations, removed when the Mac becomes a family child's).
//
// No state of its own: every read goes to the defaults afresh. Writers post "veskBlockingPolicyChanged"
// (default centre, no sender) on the caller's thread. On a family child's Mac (the role read at the
// moment of the call) the user operations do nothing: the parent's restrictions alone set the words.
class RiskyWordSettings {
public:
    static constexpr const char* userListsKey = "user_risky_word_lists";         // {level text: Boolean}
    static constexpr const char* userCustomWordsKey = "user_custom_risky_words"; // [text], ascending

    // The restriction whose settings are read here, by its feature id.
    static constexpr const char* featureId = "risky_word_block";

    // `preferences` tells whether the user's risky-word guard is in force (enabledGuards).
    RiskyWordSettings(platform::Defaults& standardDefaults, DeviceRoleStore roleStore,
                      platform::NotificationCenter& defaultCenter, const RedavPreferences& preferences);

    // The composition root's instance; null until it installs one.
    static RiskyWordSettings* shared();
    static void setShared(RiskyWordSettings* settings);

    // The level texts under "org_risky_word_lists"; other texts are ignored.
    QSet<RiskyWords::List> orgRiskyWordLevels() const;
    // The levels the user has on: an explicit entry wins; without one, high is on unless the organisation
    // governs risky words, and medium is off.
    QSet<RiskyWords::List> userRiskyWordLevels() const;

    // The stored custom words; empty unless an array of texts.
    QStringList orgCustomWords() const;
    QStringList userCustomWords() const;
    // True when the risky-word guard is among the guards in force (the organisation's and the user's).
    bool guardInForce() const;

    // Turns the organisation's risky-word restriction (the first with featureId) into the two "org_"
    // keys. Writes and posts only when either list changes.
    void applyOrgRiskyWords(const QList<Restriction>& restrictions);

    // The words of a JSON array of texts: each trimmed of blanks and tabs and lower-cased, kept in order
    // (repeats included) when 3 to 200 UTF-16 units long. No text, or anything but an array of texts, gives
    // none.
    static QStringList parseWordList(const std::optional<QString>& text);

    // Sets the user's choice for one level and posts.
    void setUserRiskyWordLevel(RiskyWords::List level, bool on);
    // Stores the words, ascending, and posts.
    void saveUserCustomRiskyWords(const QSet<QString>& words);
    // Adds one word (trimmed, lower-cased) to the user's words. False when refused: on a child's Mac, a
    // word shorter than 3 or longer than 200 UTF-16 units, or one already among the active words.
    bool addUserCustomRiskyWord(const QString& text);

private:
    bool isChildMac() const;
    QSet<QString> storedSet(const char* key) const;
    void postPolicyChanged();

    platform::Defaults& m_defaults;
    DeviceRoleStore m_roleStore;
    platform::NotificationCenter& m_defaultCenter;
    const RedavPreferences& m_preferences;
};
