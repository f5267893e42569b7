#pragma once
// The file layer every connection opens its files through: SQLite's default layer, with one
// judgement in front of the first file a write of a database creates beside it. A write of a
// database begins by creating its journal ("<file>-journal"), before any byte of the file
// itself changes; the layer asks first whether the write may happen at all, so that a write
// refused (a protected file or folder) leaves nothing behind in the folder, not even a journal
// created and removed again. Everything else passes on to SQLite's default layer unchanged: the
// one in place when it is called, so that a layer a test puts in its place is reached too.
//
// Not for use outside this folder: Connection opens through it and answers its question.

namespace dd::db::detail {

// The name the layer is registered under (registered on the first call).
const char* GuardedFileLayer();

// The question the layer asks before it creates the journal of the database whose name SQLite
// gave its main file (the pointer SQLite passed when it opened it): SQLITE_OK to go on, else the
// code the creation fails with. Answered by Connection (Connection.cpp).
int JudgeNewJournal(const char* database);

}  // namespace dd::db::detail
