#pragma once

#include "safe-internet/Resolver.h"

#include <QList>
#include <QUuid>

#include <optional>

namespace platform {
class Clock;
class Defaults;
} // namespace platform

// The resolver list and the selected resolver in the standard defaults: "servers" holds the list's text
// form, "usedID" the selected resolver's id (no value while Safe Internet is off). A handle: every read
// goes to the defaults afresh. GUI thread only.
//
// Readers keep every resolver that decodes: one damaged element costs that element only, never the
// whole list (and with it the means to switch Safe Internet on). Readers never write; repairing the
// stored value is the launch step's work (seedPresets).
class ResolverStore {
public:
    static constexpr const char* serversKey = "servers";
    static constexpr const char* usedIDKey = "usedID";

    // `clock` names the key a damaged list is set aside under.
    ResolverStore(platform::Defaults& standardDefaults, const platform::Clock& clock);

    // The stored resolvers that decode, in order; empty when nothing (or no text) is stored.
    QList<Resolver> servers() const;
    // The stored list, with what could not be read of it.
    ResolverListRead readServers() const;
    void setServers(const QList<Resolver>& resolvers);

    // The selected id; a value that is not UUID text is no selection.
    std::optional<QUuid> usedID() const;
    // Stores the id as canonical upper-case text, or removes the key.
    void setUsedID(const std::optional<QUuid>& id);

    // The selected resolver when the list holds it.
    std::optional<Resolver> selectedResolver() const;

    // The launch step. With no "servers" value at all, stores the presets. A stored list that reads
    // completely stays as it is, also when empty. A list that reads only in part (or not at all) is set
    // aside by the house rule ("servers.corrupt.<time>") and replaced by what could be read, with the
    // preset of every level it lacks, in level order: the user's selection survives when its element
    // did, and every level can be chosen again. True when "servers" was written.
    bool seedPresets();

private:
    platform::Defaults& m_defaults;
    const platform::Clock& m_clock;
};
