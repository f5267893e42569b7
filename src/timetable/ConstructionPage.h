#pragma once
// What the construction page (FUrnikAvtomatsko in ui/) reads of the project beside the
// engine: the number of buildings, which decides whether the building-change brake is
// offered.

namespace dd::db {
class Connection;
}

namespace dd::timetable {

int BuildingCount(dd::db::Connection& conn);

}  // namespace dd::timetable
