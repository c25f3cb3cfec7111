#pragma once

#include <QString>

// The embedded engine shares a database file between processes only when they keep their lock files in
// the same folder (FIREBIRD_LOCK): processes with different folders (two system users, each with a
// folder of their own) would each change the file without seeing the others' locks and pages, and undo
// each other's work. So every process marks the file it opens with its lock folder, and a process of
// another folder is refused while the mark is there.
//
// The mark is a shared lock of the open file description (Linux OFD lock) on one byte far past the end
// of the file, chosen by the lock folder: the engine never locks there, processes of one folder share
// the byte, and the lock goes away with the process, however it ends. A process first takes its own
// byte, then looks for any other: of two folders arriving at once, at least one sees the other.
class TravaBancoLocal
{
public:
    // Marks the file for this process's lock folder. Throws FbError (with the explanation for the
    // user) while a process of another lock folder has the file open. A file that cannot be opened or
    // is not a regular file is not marked: the engine says what is wrong with it.
    explicit TravaBancoLocal(const QString& banco);
    ~TravaBancoLocal();
    TravaBancoLocal(const TravaBancoLocal&) = delete;
    TravaBancoLocal& operator=(const TravaBancoLocal&) = delete;

    // The text shown when the file is refused.
    static QString explicacao(const QString& banco);

private:
    int m_arquivo = -1;
};
