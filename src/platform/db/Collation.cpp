/*
 * Keeps one collator for the whole process, built on first use or when a locale is set, and
 * compares text through it with the result reduced to -1, 0 or 1.
 */
#include "platform/db/Collation.h"

#include <QCollator>
#include <memory>

namespace dd::db {

namespace {

std::unique_ptr<QCollator>& collatorSlot() {
    static std::unique_ptr<QCollator> c;
    return c;
}

}  // namespace

// The reference holds until the next setCollationLocale, which destroys the collator it replaces.
const QCollator& displayCollator() {
    auto& c = collatorSlot();
    if (!c) setCollationLocale(QLocale());
    return *c;
}

QLocale collationLocaleFor(const QLocale& locale) {
    switch (locale.language()) {
        case QLocale::C:
        case QLocale::AnyLanguage:
            return QLocale(QLocale::Slovenian, QLocale::Slovenia);
        default:
            return locale;
    }
}

void setCollationLocale(const QLocale& locale) {
    auto c = std::make_unique<QCollator>(collationLocaleFor(locale));
    c->setCaseSensitivity(Qt::CaseInsensitive);
    // Digits compare as characters, so "10" comes before "9".
    c->setNumericMode(false);
    c->setIgnorePunctuation(false);
    collatorSlot() = std::move(c);
}

int localeCompare(const QString& a, const QString& b) {
    return localeCompare(QStringView(a), QStringView(b));
}

int localeCompare(QStringView a, QStringView b) {
    const int r = displayCollator().compare(a, b);
    return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

}  // namespace dd::db
