/*
 * Builds a complete example school in a database from a size, a seed and a scale. Writer does the
 * work: Write creates the schema, then runs its steps in a fixed order inside one transaction,
 * since later steps use the ids, classrooms and teachers that earlier ones left in its fields. Ids
 * come from counters kept in the object, so the database must start empty. Random choices come
 * from one generator, which makes the order of the draws part of the result. CreateExampleProject
 * runs the same path in memory and then puts the finished file in place.
 */
#include "examples/ExampleSchool.h"

#include <QStringList>
#include <QVariantList>
#include <algorithm>
#include <random>
#include <vector>

#include "core/FileAside.h"
#include "core/Schema.h"
#include "platform/db/Connection.h"

namespace dd::examples {

namespace {

// A small generator of our own, so that a seed gives the same school on every library.
class Dice {
  public:
    // The standard fixes the output of mt19937_64 for a given seed, while the standard
    // distributions may differ between libraries; that is why below() uses a plain remainder.
    explicit Dice(std::uint64_t seed) : engine_(seed) {}
    // Gives 0 to n - 1. For n of one or less it returns 0 without drawing, so the generator does
    // not advance. Adding, removing or reordering draws changes whatever is drawn after them for
    // the same seed.
    int below(int n) {
        return n <= 1 ? 0 : static_cast<int>(engine_() % static_cast<std::uint64_t>(n));
    }
    // below(100) gives 0 to 99, so chance(20) is true for the twenty values 0 to 19; 0 is never
    // true and 100 always is.
    bool chance(int percent) { return below(100) < percent; }

  private:
    std::mt19937_64 engine_;
};

// Home stands for the unit's own classroom, the other kinds for a room group shared by the whole
// school. WriteSubjects also marks a subject as specialised when its kind is anything but Home.
enum class RoomKind { Home, Gym, ChemLab, BioLab, Computer, Music, Art };

// One row of the weekly program that every grade gets. The rows of kSubjects add up to 30 periods
// a week for a unit; units in a language group have two more.
struct SubjectDef {
    const char* Label;
    const char* Name;
    // Periods per week; also decides how many units one teacher of the subject is given.
    int Hours;
    int BlockLength;
    // Zero does more than rate the subject: WriteArrangement creates no teachers for such a
    // subject, and its rows need a teacher from elsewhere.
    int Difficulty;
    RoomKind Room;
};

// The program of every grade; the top grade's sport is split into two groups.
const SubjectDef kSubjects[] = {
    {"SLO", "Slovene", 4, 1, 3, RoomKind::Home},
    {"MAT", "Mathematics", 4, 1, 3, RoomKind::Home},
    {"ENG", "English", 4, 1, 2, RoomKind::Home},
    {"HIS", "History", 2, 1, 2, RoomKind::Home},
    {"GEO", "Geography", 2, 1, 2, RoomKind::Home},
    {"BIO", "Biology", 2, 1, 2, RoomKind::BioLab},
    {"CHE", "Chemistry", 2, 1, 3, RoomKind::ChemLab},
    {"PHY", "Physics", 2, 1, 3, RoomKind::Home},
    {"INF", "Computing", 1, 1, 2, RoomKind::Computer},
    {"MUS", "Music", 1, 1, 1, RoomKind::Music},
    {"ART", "Art", 2, 2, 1, RoomKind::Art},
    {"PE", "Sport", 3, 1, 1, RoomKind::Gym},
    {"CLA", "Class hour", 1, 1, 0, RoomKind::Home},
};
// The position in kSubjects is the index used by subjectIds_ and teacherOfUnit_, and
// WriteArrangement names three positions by number, so new subjects belong at the end of the
// table.
constexpr int kSubjectCount = sizeof(kSubjects) / sizeof(kSubjects[0]);
// Upper bound, in periods a week, for dealing units to a teacher. With 4 periods a unit, 26 / 4
// gives 6 units, or 24 periods. Class hours are not counted in it.
constexpr int kTeacherLoad = 26;

// AddTeacher draws from this list and the next by their length, so adding or removing a name
// changes the names a seed gives. Two teachers may draw the same name; their labels tell them
// apart.
const char* const kSurnames[] = {"Novak",  "Horvat",   "Kovac",   "Krajnc", "Zupan",  "Potocnik",
                                 "Mlakar", "Kos",      "Vidmar",  "Golob",  "Turk",   "Bozic",
                                 "Kralj",  "Zupancic", "Korosec", "Bizjak", "Hribar", "Kotnik",
                                 "Rozman", "Kavcic",   "Petek",   "Zajc",   "Kolar",  "Hodzic"};
const char* const kFirstNames[] = {"Ana",   "Maja",  "Irena",   "Mojca", "Nina",   "Eva",   "Petra",
                                   "Janez", "Marko", "Luka",    "Peter", "Andrej", "Tomaz", "Matej",
                                   "Jure",  "Katja", "Barbara", "Urska", "Gregor", "Bojan"};

struct Layout {
    int Grades;
    int UnitsPerGrade;
};

// The single source of the sizes: Writer and UnitCount both read it. The return after the switch
// covers a value outside the enum and treats it as medium.
Layout LayoutOf(SchoolSize size) {
    switch (size) {
        case SchoolSize::Small:
            return {4, 2};
        case SchoolSize::Medium:
            return {6, 4};
        case SchoolSize::Large:
            return {8, 6};
    }
    return {6, 4};
}

// Division rounded up, for a non-negative a and a positive b: Ceil(24, 20) is 43 / 20, so 2.
int Ceil(int a, int b) {
    return (a + b - 1) / b;
}

// Holds the state of one school while it is written: the id counters, the ids that later steps
// refer to, and the generator. Meant for a single call of Write, since the counters and lists are
// not reset.
class Writer {
  public:
    Writer(dd::db::Connection& conn, SchoolSize size, std::uint64_t seed, int scale)
        : conn_(conn),
          size_(size),
          scale_(std::max(1, scale)),
          dice_(seed),
          layout_(LayoutOf(size)) {
        // The scale adds grades and leaves the units per grade alone: medium with scale 2 has 12
        // grades of 4 units, 48 in all. A scale below one was raised to one above.
        layout_.Grades *= scale_;
    }

    ExampleIds Write();

  private:
    void Exec(const QString& sql, const QVariantList& params) { conn_.execute(sql, params); }
    void WriteTimeStructure();
    void WriteRooms();
    int AddRoom(const QString& label, const QString& name, bool specialised, int building);
    int AddRoomGroup(const QString& label, const QString& name, const std::vector<int>& rooms);
    void WriteUnits();
    void WriteSubjects();
    int AddSubject(const QString& label, const QString& name, bool specialised);
    int AddSubjectGroup(const QString& label, const QString& name);
    int AddTeacher(const QString& label, int subject);
    void WriteArrangement();
    void WriteTeachersFor(int subject);
    int RoomGroupOf(RoomKind kind, int unit) const;
    int AddArrangementRow(int unitGroup, int program, int subjectGroup, int subject, int teacher,
                          int roomGroup);
    void WriteTimetable();
    void WriteReservations();

    dd::db::Connection& conn_;
    SchoolSize size_;
    int scale_;
    Dice dice_;
    Layout layout_;
    int units_ = 0;

    int nextRoom_ = 1;
    // Stays 0 until WriteRooms has created the last room, so AddRoomGroup must not be called
    // earlier.
    int nextRoomGroup_ = 0;       // '$' groups follow the rooms
    std::vector<int> homeRooms_;  // by unit (1-based)
    std::vector<int> spareRooms_;
    int gymGroup_ = 0, chemGroup_ = 0, bioGroup_ = 0, compGroup_ = 0, musicGroup_ = 0,
        artGroup_ = 0;

    int nextSubject_ = 1;
    int nextSubjectMember_ = 1;
    std::vector<int> subjectIds_;  // by kSubjects index
    // Indexed by subject id, not by kSubjects index. It has room for one membership per subject,
    // and for the split sport subjects WriteArrangement replaces the mirror membership by the one
    // in the split group.
    std::vector<int> memberOf_;    // PREDMETI_V_SKUPINI.ID of a subject's mirror membership
    int nextTeacher_ = 1;
    std::vector<std::vector<int>> teacherOfUnit_;  // [subject index][unit] -> teacher
    int nextArrangementRow_ = 1;
    int nextUnitGroup_ = 0;
};

// The order of the steps matters: units refer to their classrooms, arrangement rows to rooms,
// units and subjects, and reservations to the teachers that WriteArrangement creates.
ExampleIds Writer::Write() {
    units_ = layout_.Grades * layout_.UnitsPerGrade;
    dd::core::createProjectSchema(conn_);
    dd::db::Transaction transaction(conn_);
    // Deleting first leaves one school name in the table, whether or not creating the schema has
    // already written one.
    Exec("DELETE FROM INI WHERE ATRIBUT = ?", {QString::fromLatin1(dd::core::kIniSchoolName)});
    Exec("INSERT INTO INI (ATRIBUT, VREDNOST) VALUES (?, ?)",
         {QString::fromLatin1(dd::core::kIniSchoolName),
          scale_ > 1 ? QStringLiteral("Example school (%1 x%2)").arg(SizeName(size_)).arg(scale_)
                     : QStringLiteral("Example school (%1)").arg(SizeName(size_))});
    WriteTimeStructure();
    WriteRooms();
    WriteUnits();
    WriteSubjects();
    WriteArrangement();
    WriteTimetable();
    WriteReservations();
    transaction.commit();
    return {1, 1, 1, units_};
}

void Writer::WriteTimeStructure() {
    // OR IGNORE keeps a row whose key the schema has already filled, while the OR REPLACE
    // statements below overwrite such a row with the example's values.
    Exec("INSERT OR IGNORE INTO TURNUSI (ID, OZNAKA) VALUES (?, ?)", {0, QStringLiteral("0")});
    Exec("INSERT OR IGNORE INTO TURNUSI (ID, OZNAKA) VALUES (?, ?)", {1, QStringLiteral("I")});
    Exec("INSERT OR IGNORE INTO IZMENE (ID, OZNAKA) VALUES (?, ?)", {1, QStringLiteral("A")});
    // Every pair of a turn and a shift has its first periods, turn 0 too, as the program
    // writes them when it adds a turn or a shift.
    for (int turn : {0, 1}) {
        Exec(
            "INSERT OR REPLACE INTO IZMENA_TURNUS (ID_TURNUSA, ID_IZMENE, PRVA_URA_PON, "
            "PRVA_URA_TOR, PRVA_URA_SRE, PRVA_URA_CET, PRVA_URA_PET) VALUES (?, ?, ?, ?, ?, ?, ?)",
            {turn, 1, 1, 1, 1, 1, 1});
    }
    // Sixteen periods, 0 to 15. Period 0 is needed because WriteTimetable lets some units start
    // there on one day.
    for (int p = 0; p < 16; ++p) {
        Exec("INSERT OR REPLACE INTO URE (URA, OZNAKA, IME) VALUES (?, ?, ?)",
             {p, QStringLiteral("%1.").arg(p), QStringLiteral("Period %1").arg(p)});
    }
}

// Writes the room and a room group of the same id that holds just this room. Arrangement rows name
// room groups, not rooms, so this mirror lets a room's id serve as the room choice.
int Writer::AddRoom(const QString& label, const QString& name, bool specialised, int building) {
    const int id = nextRoom_++;
    Exec("INSERT INTO PROSTORI (ID, OZNAKA, IME, KABINET, ID_STAVBE) VALUES (?, ?, ?, ?, ?)",
         {id, label, name, specialised ? -1 : 0, building});
    Exec("INSERT INTO SKUPINE_PROSTOROV (ID, OZNAKA, IME) VALUES (?, ?, ?)", {id, label, name});
    Exec("INSERT INTO PROSTORI_V_SKUPINI (ID_SKUPINE, ID_PROSTORA) VALUES (?, ?)", {id, id});
    return id;
}

// The id comes from its own counter, which WriteRooms starts after the last room. An id below that
// would collide with the mirror group of a room.
int Writer::AddRoomGroup(const QString& label, const QString& name, const std::vector<int>& rooms) {
    const int id = nextRoomGroup_++;
    Exec("INSERT INTO SKUPINE_PROSTOROV (ID, OZNAKA, IME) VALUES (?, ?, ?)", {id, label, name});
    for (int room : rooms) {
        Exec("INSERT INTO PROSTORI_V_SKUPINI (ID_SKUPINE, ID_PROSTORA) VALUES (?, ?)", {id, room});
    }
    return id;
}

void Writer::WriteRooms() {
    Exec("INSERT INTO STAVBE (ID, OZNAKA, IME) VALUES (?, ?, ?)",
         {1, QStringLiteral("A"), QStringLiteral("Main building")});
    Exec("INSERT INTO STAVBE (ID, OZNAKA, IME) VALUES (?, ?, ?)",
         {2, QStringLiteral("B"), QStringLiteral("Annex")});

    // Units count from 1, so entry 0 is a filler. Classrooms are the first rooms created, and unit
    // u therefore gets room id u.
    homeRooms_.assign(units_ + 1, 0);
    for (int u = 1; u <= units_; ++u) {
        // The lower half of the grades goes to the main building, the rest to the annex. In the
        // medium school units 1 to 12 (grades 1 to 3) get A101 to A112, and unit 13 gets B113.
        const int building = (u - 1) / layout_.UnitsPerGrade < layout_.Grades / 2 ? 1 : 2;
        homeRooms_[u] = AddRoom(QStringLiteral("%1%2").arg(building == 1 ? "A" : "B").arg(100 + u),
                                QStringLiteral("Classroom %1").arg(u), false, building);
    }
    for (int i = 1; i <= std::max(1, units_ / 8); ++i) {
        spareRooms_.push_back(AddRoom(QStringLiteral("R%1").arg(i),
                                      QStringLiteral("General room %1").arg(i), false, 1 + i % 2));
    }

    // Specialised rooms, as many as keep every room's expected load below one.
    const int topUnits = layout_.UnitsPerGrade;
    // A unit of the top grade has two sport rows, one per group, and so needs two gyms at a time;
    // adding topUnits counts it twice. Medium: (24 + 4) * 3 is 84 periods, which at 26 a gym makes
    // 4 gyms.
    const int gyms = Ceil((units_ + topUnits) * 3, 26);
    // Creates count rooms numbered from 1 and returns their ids for the shared group made further
    // down. Each room still gets its own mirror group through AddRoom.
    const auto make = [&](const char* prefix, const char* name, int count, int building) {
        std::vector<int> rooms;
        for (int i = 1; i <= count; ++i) {
            rooms.push_back(AddRoom(QStringLiteral("%1%2").arg(prefix).arg(i),
                                    QStringLiteral("%1 %2").arg(name).arg(i), true, building));
        }
        return rooms;
    };
    const auto gymRooms = make("GYM", "Gym", gyms, 1);
    // The divisors follow the weekly periods of the subject. For 24 units, chemistry with 2
    // periods needs 48, so 2 labs have 24 each; computing with 1 period at 20 units a room gets 2
    // rooms, and art gets 3.
    const auto chemRooms = make("CHE", "Chemistry lab", Ceil(units_, 12), 1);
    const auto bioRooms = make("BIO", "Biology lab", Ceil(units_, 12), 1);
    const auto compRooms = make("COMP", "Computer room", Ceil(units_, 20), 2);
    const auto musicRooms = make("MUS", "Music room", Ceil(units_, 20), 2);
    const auto artRooms = make("ART", "Art room", Ceil(units_, 10), 2);

    // Rooms and their mirror groups have used the ids up to nextRoom_ - 1, so the shared groups go
    // on from here. A room added after this line would take the id of a shared group for its
    // mirror.
    nextRoomGroup_ = nextRoom_;
    gymGroup_ = AddRoomGroup("$GYM", "Gyms", gymRooms);
    chemGroup_ = AddRoomGroup("$CHE", "Chemistry labs", chemRooms);
    bioGroup_ = AddRoomGroup("$BIO", "Biology labs", bioRooms);
    compGroup_ = AddRoomGroup("$COMP", "Computer rooms", compRooms);
    musicGroup_ = AddRoomGroup("$MUS", "Music rooms", musicRooms);
    artGroup_ = AddRoomGroup("$ART", "Art rooms", artRooms);
}

void Writer::WriteUnits() {
    for (int u = 1; u <= units_; ++u) {
        const int grade = (u - 1) / layout_.UnitsPerGrade + 1;
        // The grade followed by a letter for the place within it: in the medium school unit 6 is
        // 2B.
        const QString label =
            QStringLiteral("%1%2").arg(grade).arg(QChar('A' + (u - 1) % layout_.UnitsPerGrade));
        Exec("INSERT INTO ODDELKI (ID, OZNAKA, IME) VALUES (?, ?, ?)",
             {u, label, QStringLiteral("Class %1").arg(label)});
        // As with rooms, each unit has a group of the same id with itself as the only member, so a
        // unit's id can be used wherever a unit group is asked for.
        Exec("INSERT INTO SKUPINE_ODDELKOV (ID, OZNAKA, IME) VALUES (?, ?, ?)",
             {u, label, QStringLiteral("Class %1").arg(label)});
        Exec("INSERT INTO ODDELKI_V_SKUPINI (ID_ODDELKA, ID_SKUPINE) VALUES (?, ?)", {u, u});
        Exec("INSERT INTO ODDELEK_PROSTOR (ID_ODDELKA, ID_PROSTORA) VALUES (?, ?)",
             {u, homeRooms_[u]});
    }
    // Groups of several units start after the mirror groups, at 25 in the medium school.
    nextUnitGroup_ = units_ + 1;
}

// Writes the subject, its mirror group of the same id and the membership that joins them. Subjects
// and subject groups share one counter, so a group made by AddSubjectGroup cannot take the id a
// later subject needs for its mirror.
int Writer::AddSubject(const QString& label, const QString& name, bool specialised) {
    const int id = nextSubject_++;
    Exec("INSERT INTO PREDMETI (ID, OZNAKA, IME, KABINETNI) VALUES (?, ?, ?, ?)",
         {id, label, name, specialised ? -1 : 0});
    Exec("INSERT INTO SKUPINE_PREDMETOV (ID, OZNAKA, IME) VALUES (?, ?, ?)", {id, label, name});
    memberOf_.resize(std::max<std::size_t>(memberOf_.size(), id + 1), 0);
    // Noted before the insert below advances the counter; AddArrangementRow looks the membership
    // up by subject id.
    memberOf_[id] = nextSubjectMember_;
    Exec("INSERT INTO PREDMETI_V_SKUPINI (ID, ID_SKUPINE, ID_PREDMETA) VALUES (?, ?, ?)",
         {nextSubjectMember_++, id, id});
    return id;
}

// Creates the group without members. The caller adds them and keeps track of their membership ids,
// which the arrangement rows need.
int Writer::AddSubjectGroup(const QString& label, const QString& name) {
    const int id = nextSubject_++;
    Exec("INSERT INTO SKUPINE_PREDMETOV (ID, OZNAKA, IME, ID_RAZ_PREDMETNIKA) VALUES (?, ?, ?, ?)",
         {id, label, name, 1});
    return id;
}

void Writer::WriteSubjects() {
    for (const SubjectDef& s : kSubjects) {
        subjectIds_.push_back(AddSubject(s.Label, s.Name, s.Room != RoomKind::Home));
    }
}

int Writer::AddTeacher(const QString& label, int subject) {
    const int id = nextTeacher_++;
    // Surname and first name are drawn in separate statements, which fixes the order of the two
    // draws. Inside one argument list the order could depend on the compiler.
    const QString surname = kSurnames[dice_.below(std::size(kSurnames))];
    const QString first = kFirstNames[dice_.below(std::size(kFirstNames))];
    Exec("INSERT INTO UCITELJI (ID, OZNAKA, PRIIMEK, VMESNOIME, IME) VALUES (?, ?, ?, ?, ?)",
         {id, label, surname, QString(), first});
    Exec("INSERT INTO UCITELJ_PREDMET (ID_UCITELJA, ID_PREDMETA) VALUES (?, ?)", {id, subject});
    return id;
}

// Fills teacherOfUnit_[s] for each unit and creates teachers as they are needed. Medium school,
// Slovene, offset 20: SLO1 gets units 21 to 24, 1 and 2, SLO2 gets 3 to 8, and so on up to SLO4.
void Writer::WriteTeachersFor(int s) {
    const SubjectDef& def = kSubjects[s];
    std::vector<int>& teacherOf = teacherOfUnit_[s];
    teacherOf.assign(units_ + 1, 0);
    // Units are dealt to the subject's teachers in runs, from a random starting unit.
    const int perTeacher = std::max(1, kTeacherLoad / std::max(1, def.Hours));
    const int offset = dice_.below(units_);
    int teacher = 0;
    // Starting with a full load makes the first pass of the loop create the first teacher.
    int load = perTeacher;
    int number = 0;
    for (int i = 0; i < units_; ++i) {
        const int u = (offset + i) % units_ + 1;
        if (load >= perTeacher) {
            teacher =
                AddTeacher(QStringLiteral("%1%2").arg(def.Label).arg(++number), subjectIds_[s]);
            load = 0;
        }
        teacherOf[u] = teacher;
        ++load;
    }
}

// Returns a room group id in either case: for Home the classroom's id, which is also the id of its
// mirror group, otherwise a shared group. WriteRooms must have run before.
int Writer::RoomGroupOf(RoomKind kind, int unit) const {
    switch (kind) {
        case RoomKind::Home:
            return homeRooms_[unit];
        case RoomKind::Gym:
            return gymGroup_;
        case RoomKind::ChemLab:
            return chemGroup_;
        case RoomKind::BioLab:
            return bioGroup_;
        case RoomKind::Computer:
            return compGroup_;
        case RoomKind::Music:
            return musicGroup_;
        case RoomKind::Art:
            return artGroup_;
    }
    return 0;
}

// Stores one subject taught to one unit group by one teacher. The membership comes from memberOf_,
// so this fits only subjects whose current entry there belongs to subjectGroup; a room group of 0
// is stored as null.
int Writer::AddArrangementRow(int unitGroup, int program, int subjectGroup, int subject,
                              int teacher, int roomGroup) {
    const int id = nextArrangementRow_++;
    Exec(
        "INSERT INTO RAZPORED (ID, ID_PREDMETNIKA, ID_SKUPINE_ODDELKOV, ID_PROGRAMA, "
        "ID_SKUPINE_PREDMETOV, ID_PREDMETA, ID_UCITELJA, ID_SKUPINE_PROSTOROV, ID_TURNUSA, "
        "ID_PREDMETI_V_SKUPINI) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
        {id, 1, unitGroup, program, subjectGroup, subject, teacher,
         roomGroup > 0 ? QVariant(roomGroup) : QVariant(), 0,
         subject < static_cast<int>(memberOf_.size()) ? memberOf_[subject] : 0});
    return id;
}

void Writer::WriteArrangement() {
    Exec("INSERT INTO PREDMETNIKI (ID, IME) VALUES (?, ?)", {1, QStringLiteral("Example")});

    teacherOfUnit_.assign(kSubjectCount, {});
    for (int s = 0; s < kSubjectCount; ++s) {
        // The class hour's list in teacherOfUnit_ stays empty, so it must not be indexed by unit.
        if (kSubjects[s].Difficulty == 0) continue;  // the mentor teaches the class hour
        WriteTeachersFor(s);
    }
    // Positions in kSubjects; they must move along with the table.
    const int slo = 0;
    const int pe = 11;
    const int cla = 12;

    // Units of the arrangement, their mentors and shift A.
    for (int u = 1; u <= units_; ++u) {
        Exec(
            "INSERT INTO ODDELKI_V_PREDMETNIKU (ID_ODDELKA, ID_PREDMETNIKA, ID_RAZREDNIKA, KODA, "
            "ID_IZMENE) VALUES (?, ?, ?, ?, ?)",
            {u, 1, teacherOfUnit_[slo][u], QString::number(u), 1});
    }

    // Split subjects: sport in boys' and girls' groups, two foreign languages side by side.
    const int pem = AddSubject("PEM", "Sport (boys)", true);
    const int pef = AddSubject("PEF", "Sport (girls)", true);
    const int ger = AddSubject("GER", "German", false);
    const int fre = AddSubject("FRE", "French", false);
    const int peSplit = AddSubjectGroup("$PE", "Sport in groups");
    for (int subject : {pem, pef}) {
        Exec("INSERT INTO PREDMETI_V_SKUPINI (ID, ID_SKUPINE, ID_PREDMETA) VALUES (?, ?, ?)",
             {nextSubjectMember_, peSplit, subject});
        memberOf_.resize(std::max<std::size_t>(memberOf_.size(), subject + 1), 0);
        // From here on rows for the two sport subjects name their membership in the split group
        // instead of the mirror one. This has to happen before the first AddArrangementRow for
        // them.
        memberOf_[subject] = nextSubjectMember_++;
    }
    const int peBoys = AddTeacher("PEM1", pem);
    const int peGirls = AddTeacher("PEF1", pef);

    // One program per grade.
    int nextProgram = 1;
    for (int g = 1; g <= layout_.Grades; ++g) {
        const int program = nextProgram++;
        const bool top = g == layout_.Grades;
        Exec("INSERT INTO PROGRAMI (ID, OZNAKA, IME, ID_RAZ_PREDMETNIKA) VALUES (?, ?, ?, ?)",
             {program, QStringLiteral("P%1").arg(g), QStringLiteral("Grade %1").arg(g), 1});
        for (int s = 0; s < kSubjectCount; ++s) {
            const SubjectDef& def = kSubjects[s];
            // The top grade's program lists the split group in place of plain sport, matching the
            // two rows its units get below. Each program row counts the periods once, although two
            // teachers share them.
            const int group = top && s == pe ? peSplit : subjectIds_[s];
            Exec(
                "INSERT INTO PREDMETI_V_PROGRAMU (ID_PROGRAMA, ID_SKUPINE_PREDMETOV, ID_TURNUSA, "
                "STEVILO_UR, DOLZINA_TERMINA, ZAHTEVNOST) VALUES (?, ?, ?, ?, ?, ?)",
                {program, group, 0, def.Hours, def.BlockLength, def.Difficulty});
        }
        for (int k = 1; k <= layout_.UnitsPerGrade; ++k) {
            const int u = (g - 1) * layout_.UnitsPerGrade + k;
            Exec(
                "INSERT INTO PROGRAM_SKUPINE (ID_PREDMETNIKA, ID_PROGRAMA, ID_SKUPINE_ODDELKOV) "
                "VALUES (?, ?, ?)",
                {1, program, u});
            for (int s = 0; s < kSubjectCount; ++s) {
                const SubjectDef& def = kSubjects[s];
                if (top && s == pe) {
                    // Both rows have the same unit, program and subject group and differ in
                    // subject and teacher: the two halves of one split lesson. Each asks for a
                    // room from the gym group.
                    AddArrangementRow(u, program, peSplit, pem, peBoys, gymGroup_);
                    AddArrangementRow(u, program, peSplit, pef, peGirls, gymGroup_);
                    continue;
                }
                // The class hour takes the mentor; its own entry in teacherOfUnit_ is empty.
                const int teacher = s == cla ? teacherOfUnit_[slo][u] : teacherOfUnit_[s][u];
                AddArrangementRow(u, program, subjectIds_[s], subjectIds_[s], teacher,
                                  RoomGroupOf(def.Room, u));
            }
        }
    }

    // Foreign languages: the first two units of each upper grade learn German and French
    // together, in two groups with two teachers in their two classrooms.
    const int program = nextProgram++;
    Exec("INSERT INTO PROGRAMI (ID, OZNAKA, IME, ID_RAZ_PREDMETNIKA) VALUES (?, ?, ?, ?)",
         {program, QStringLiteral("FL"), QStringLiteral("Foreign languages"), 1});
    const int germanTeacher = AddTeacher("GER1", ger);
    const int frenchTeacher = AddTeacher("FRE1", fre);
    // The last three grades, or all of them when there are fewer. In the medium school these are
    // grades 4 to 6, and for grade 4 first is 13, so units 4A and 4B form the group $4AB with id
    // 25.
    for (int g = std::max(1, layout_.Grades - 2); g <= layout_.Grades; ++g) {
        if (layout_.UnitsPerGrade < 2) break;
        const int first = (g - 1) * layout_.UnitsPerGrade + 1;
        const int group = nextUnitGroup_++;
        const QString label = QStringLiteral("$%1AB").arg(g);
        Exec(
            "INSERT INTO SKUPINE_ODDELKOV (ID, OZNAKA, IME, ID_RAZ_PREDMETNIKA) VALUES (?, ?, ?, "
            "?)",
            {group, label, QStringLiteral("Languages of grade %1").arg(g), 1});
        for (int u : {first, first + 1}) {
            Exec("INSERT INTO ODDELKI_V_SKUPINI (ID_ODDELKA, ID_SKUPINE) VALUES (?, ?)",
                 {u, group});
        }
        const int subjectGroup =
            AddSubjectGroup(QStringLiteral("$FL%1").arg(g), QStringLiteral("Languages %1").arg(g));
        for (int subject : {ger, fre}) {
            Exec("INSERT INTO PREDMETI_V_SKUPINI (ID, ID_SKUPINE, ID_PREDMETA) VALUES (?, ?, ?)",
                 {nextSubjectMember_++, subjectGroup, subject});
        }
        Exec(
            "INSERT INTO PREDMETI_V_PROGRAMU (ID_PROGRAMA, ID_SKUPINE_PREDMETOV, ID_TURNUSA, "
            "STEVILO_UR, DOLZINA_TERMINA, ZAHTEVNOST) VALUES (?, ?, ?, ?, ?, ?)",
            {program, subjectGroup, 0, 2, 1, 2});
        Exec(
            "INSERT INTO PROGRAM_SKUPINE (ID_PREDMETNIKA, ID_PROGRAMA, ID_SKUPINE_ODDELKOV) "
            "VALUES (?, ?, ?)",
            {1, program, group});
        // The loop above has just added German and then French, so they hold the last two
        // membership ids. Reordering that loop, or adding a member in between, would swap or shift
        // them.
        const int german = nextSubjectMember_ - 2;
        const int french = nextSubjectMember_ - 1;
        for (const auto& [subject, teacher, room, member] :
             {std::tuple{ger, germanTeacher, homeRooms_[first], german},
              std::tuple{fre, frenchTeacher, homeRooms_[first + 1], french}}) {
            // Written directly, not through AddArrangementRow: German and French belong to a new
            // group in each grade, and memberOf_ knows only their mirror membership.
            Exec(
                "INSERT INTO RAZPORED (ID, ID_PREDMETNIKA, ID_SKUPINE_ODDELKOV, ID_PROGRAMA, "
                "ID_SKUPINE_PREDMETOV, ID_PREDMETA, ID_UCITELJA, ID_SKUPINE_PROSTOROV, "
                "ID_TURNUSA, ID_PREDMETI_V_SKUPINI) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                {nextArrangementRow_++, 1, group, program, subjectGroup, subject, teacher, room, 0,
                 member});
        }
    }
}

void Writer::WriteTimetable() {
    Exec("INSERT INTO URNIKI (ID, ID_PREDMETNIKA, IME) VALUES (?, ?, ?)",
         {1, 1, QStringLiteral("Timetable 1")});
    // First periods: shift A starts at period 1; now and then a unit starts a day early.
    for (int u = 1; u <= units_; ++u) {
        // Zero means no early day, as the days run from 1 to 5. The day is drawn only when the
        // chance comes true, so the number of draws depends on the seed, yet repeats for the same
        // seed.
        const int earlyDay = dice_.chance(20) ? 1 + dice_.below(5) : 0;
        for (int d = 1; d <= 5; ++d) {
            Exec(
                "INSERT INTO ODDELKI_OKVIR (ID_URNIKA, ID_ODDELKA, DAN, ID_TURNUSA, PRVA_URA) "
                "VALUES (?, ?, ?, ?, ?)",
                {1, u, d, 1, d == earlyDay ? 0 : 1});
        }
    }
}

void Writer::WriteReservations() {
    // Some teachers are away one afternoon a week; some units have a fixed outside activity.
    for (int t = 1; t < nextTeacher_; ++t) {
        if (!dice_.chance(35)) continue;
        const int day = 1 + dice_.below(5);
        for (int p = 6; p <= 8; ++p) {
            Exec("INSERT INTO PREPOVEDI_UCITELJEV (ID_UCITELJA, DAN, URA) VALUES (?, ?, ?)",
                 {t, day, p});
        }
    }
    for (int u = 1; u <= units_; ++u) {
        if (!dice_.chance(12)) continue;
        Exec("INSERT INTO PREPOVEDI_ODDELKOV (ID_ODDELKA, DAN, URA) VALUES (?, ?, ?)",
             {u, 1 + dice_.below(5), 7});
    }
}

}  // namespace

int UnitCount(SchoolSize size) {
    const Layout layout = LayoutOf(size);
    return layout.Grades * layout.UnitsPerGrade;
}

// Also the spelling that ParseSize accepts and the one shown in the school's name. A value outside
// the enum gives an empty string.
QString SizeName(SchoolSize size) {
    switch (size) {
        case SchoolSize::Small:
            return QStringLiteral("small");
        case SchoolSize::Medium:
            return QStringLiteral("medium");
        case SchoolSize::Large:
            return QStringLiteral("large");
    }
    return {};
}

// Compares without regard to case and leaves size unchanged when nothing matches, so a caller can
// set a default beforehand.
bool ParseSize(const QString& text, SchoolSize& size) {
    for (SchoolSize s : {SchoolSize::Small, SchoolSize::Medium, SchoolSize::Large}) {
        if (text.compare(SizeName(s), Qt::CaseInsensitive) != 0) continue;
        size = s;
        return true;
    }
    return false;
}

// The school's rows are committed on return. The connection must be open on a database without a
// project, as the schema is created here and ids start from 1.
ExampleIds WriteExampleSchool(dd::db::Connection& conn, SchoolSize size, std::uint64_t seed,
                              int scale) {
    return Writer(conn, size, seed, scale).Write();
}

ExampleIds CreateExampleProject(const QString& path, SchoolSize size, std::uint64_t seed,
                                int scale) {
    // Putting the file in place is the last step, so an exception while the school is being built
    // or written leaves putInPlace uncalled.
    dd::core::BuiltFile built(path, dd::core::kWorkCreating);
    // Built in memory, then written into the file (FileAside.h).
    dd::db::Connection conn;
    conn.create(QStringLiteral(":memory:"));
    const ExampleIds ids = WriteExampleSchool(conn, size, seed, scale);
    built.writeDatabase(conn);
    built.putInPlace();
    return ids;
}

}  // namespace dd::examples
