#pragma once
// The reservations printout (pages 75 rooms, 76 units, 77 teachers): one block per chosen
// object that has reservations, its label, a head row of the weekdays and sixteen period
// rows whose reserved cells are filled; the third and every further odd object starts a
// new page, so that two objects share a page.

#include <QStringList>
#include <array>

#include "printing/TimetablePrintouts.h"

namespace dd::printing {

// Reserved[day][period], day 1 to 5 (0 unused), period 0 to 15.
using ReservationMatrix = std::array<std::array<bool, 16>, 6>;

void IzpisiPrepovedi(int pageId, const ChosenIds& ids, const QStringList& periodNames);
void IzpisiMrezoPrepovedi(const ReservationMatrix& reserved, const QStringList& periodNames);

}  // namespace dd::printing
