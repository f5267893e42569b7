#include "core/PersonNames.h"

#include <QHash>

namespace dd::core {

namespace {

QString KeyOf(const QString& name) {
    return name.trimmed().toCaseFolded();
}

}  // namespace

QString NameWithLabel(const NamedPerson& person) {
    const QString name = person.name.trimmed();
    const QString label = person.label.trimmed();
    // A person without a name is listed by the label already.
    if (label.isEmpty() || KeyOf(name) == KeyOf(label)) return name.isEmpty() ? label : name;
    if (name.isEmpty()) return label;
    return QStringLiteral("%1 (%2)").arg(name, label);
}

std::vector<QString> NamesToldApart(const std::vector<NamedPerson>& people) {
    QHash<QString, int> bearers;
    for (const NamedPerson& p : people) ++bearers[KeyOf(p.name)];
    std::vector<QString> texts;
    texts.reserve(people.size());
    for (const NamedPerson& p : people)
        texts.push_back(bearers.value(KeyOf(p.name)) > 1 ? NameWithLabel(p) : p.name.trimmed());
    return texts;
}

}  // namespace dd::core
