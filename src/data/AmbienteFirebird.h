#pragma once

#include <QString>

// What the Firebird client library reads from the environment, set up before it reads it.
//
// The embedded engine shares a database between the program's processes (the window and the command at
// the same time) when it runs in the SuperClassic mode. The mode is read from firebird.conf in the
// library's root folder, so the program gives the library a root of its own (FIREBIRD): a copy of the
// system's root with its own firebird.conf, the system's one with that mode. The processes meet through
// the engine's lock files, so they must all use the same lock folder, or each would change the file
// without seeing the others: the folder (FIREBIRD_LOCK) is private to the user and found from the user
// alone (the account's home folder, else a folder named after the user id in /tmp), never from the
// session's variables. A FIREBIRD or FIREBIRD_LOCK the user exported is kept as it is.
class AmbienteFirebird
{
public:
    // The lock folder: before any thread starts, and before the library is loaded.
    static void preparar();
    // The root: after the library (this file) is loaded and before its first call, which reads it.
    static void prepararRaiz(const QString& biblioteca);
    // The folder the engine keeps its lock files in: FIREBIRD_LOCK, or the engine's own default.
    static QString pastaTravas();
    // What went wrong preparing the program's folders (empty when nothing did); the engine then uses
    // its defaults for what could not be prepared.
    static QString problema();
};
