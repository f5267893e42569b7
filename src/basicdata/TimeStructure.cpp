#include "basicdata/TimeStructure.h"

#include "core/MBaza.h"
#include "platform/db/Recordset.h"

namespace dd::basicdata {

void OpenPeriods(db::Recordset& rs) {
    core::OpenRecordset(rs, "SELECT URA, OZNAKA, IME FROM URE WHERE URA < 16 ORDER BY URA");
}

void StorePeriod(db::Recordset& rs, const QString& label, const QString& name) {
    rs.setValue("IME", core::EmptyToNull(name));
    rs.setValue("OZNAKA", core::EmptyToNull(label));
    rs.update();
}

}  // namespace dd::basicdata
