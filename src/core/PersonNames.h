#pragma once
// How a list that shows people by name tells apart two people of one name: the name alone
// while no other person of the list bears it (compared as the lists compare names, without
// regard to case), else followed by the person's label, "Golob Marko (SLO3)". A label is
// unique in its table, so the texts of one list then differ; the list keeps its order.

#include <QString>
#include <vector>

namespace dd::core {

struct NamedPerson {
    QString name;
    QString label;  // OZNAKA
};

// The text of each person, in the order given.
std::vector<QString> NamesToldApart(const std::vector<NamedPerson>& people);

// The text of one person named beside another: the name, with the label when it is needed.
QString NameWithLabel(const NamedPerson& person);

}  // namespace dd::core
