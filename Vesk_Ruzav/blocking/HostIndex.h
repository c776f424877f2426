#pragma once

#include "blocking/HostNormalization.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

// A set of domains that a host is judged against: "is the host one of them, or under one of them?"
// (hostIsWithinDomain). Built once from a list; a lookup probes the host itself and every part of it
// that follows a "." ("a.b.example.com", "b.example.com", "example.com", "com"), so its cost grows with
// the host's labels, not with the number of domains. Each domain remembers its first position in the
// list it came from, so that the first matching domain in list order can be told.
//
// The domains and the host are compared exactly as they are handed over; the named constructors say
// how a list's texts become domains. A value type; safe to read from any thread once built.
class HostIndex {
public:
    // Whether entries that normalise to empty text are kept. An empty domain holds the empty host and
    // every host ending with ".", as hostIsWithinDomain has it.
    enum class EmptyEntries { keep, drop };

    HostIndex() = default;

    // Calls `visit` with every domain `host` is or lies under, as hostIsWithinDomain has it: the host
    // itself, then each part that follows one of its "." ("a.b.example.com", "b.example.com",
    // "example.com", "com"). Each is handed as a text sharing the host's characters (no copy; valid only
    // during the call). Stops at the first visit that returns true; true when one did.
    template <typename Visit>
    static bool anyDomainOf(const QString& host, Visit visit)
    {
        const QChar* text = host.constData();
        const qsizetype size = host.size();
        if (visit(QString::fromRawData(text, size)))
            return true;
        for (qsizetype i = 0; i < size; ++i) {
            if (text[i] == QLatin1Char('.') && visit(QString::fromRawData(text + i + 1, size - i - 1)))
                return true;
        }
        return false;
    }

    // The texts as they are, in list order.
    static HostIndex ofDomains(const QStringList& domains);
    // Every text normalised (normalizeHost) first, in list order.
    template <typename Texts>
    static HostIndex ofHosts(const Texts& texts, EmptyEntries empties)
    {
        HostIndex index;
        index.m_positions.reserve(qsizetype(texts.size()));
        for (const QString& text : texts)
            index.add(normalizeHost(text), empties);
        return index;
    }
    // The `domain` member of every entry (WebDomain, WebsiteItem), normalised first, in list order.
    template <typename Entries>
    static HostIndex ofDomainEntries(const Entries& entries, EmptyEntries empties)
    {
        HostIndex index;
        index.m_positions.reserve(qsizetype(entries.size()));
        for (const auto& entry : entries)
            index.add(normalizeHost(entry.domain), empties);
        return index;
    }

    // True when `host`, taken as given, is some domain or lies under one.
    bool contains(const QString& host) const;
    // The domain `host` is or lies under that came first in the list; nullopt when there is none.
    std::optional<QString> firstMatch(const QString& host) const;

    qsizetype size() const { return m_positions.size(); }
    bool isEmpty() const { return m_positions.isEmpty(); }

private:
    void add(const QString& domain, EmptyEntries empties);
    // The list position of `domain`, else -1.
    qsizetype positionOf(const QString& domain) const;

    // Each domain once, with the list position it first had.
    QHash<QString, qsizetype> m_positions;
    qsizetype m_next = 0;
};

// Something worked out from a member list of a value type (an index of its domains), kept beside the
// list and worked out again only when the list is no longer the one it was made from. Copies of the
// owner share what was worked out, so a copy made before the first lookup profits from it as well; a
// copy whose list was changed works out its own. The lists compare in constant time while they still
// share their data, and by value after a change.
//
// It takes no part in the owner's comparison (always equal). Not for concurrent use, neither it nor its
// copies: it is filled on first use, on the thread that uses it.
template <typename Source, typename Derived>
class DerivedCache {
public:
    template <typename Make>
    const Derived& get(const Source& source, Make make) const
    {
        if (!m_state) // moved from
            m_state = std::make_shared<State>();
        if (!m_state->derived || !(m_state->source == source)) {
            if (m_state->derived)
                m_state = std::make_shared<State>(); // this copy's list changed: leave the others theirs
            m_state->derived.emplace(make(source));
        }
        // An equal list that does not share its data would be compared by value every time: keep it.
        m_state->source = source;
        return *m_state->derived;
    }

    bool operator==(const DerivedCache&) const { return true; }

private:
    struct State {
        Source source;
        std::optional<Derived> derived;
    };
    // Made with the owner, so that copies made before the first use share it too.
    mutable std::shared_ptr<State> m_state = std::make_shared<State>();
};
