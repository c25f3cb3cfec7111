/*
 * Loads the Firebird client library at most once per file name and hands out its master interface.
 * load() keeps each FbLibrary in a function-static map guarded by a mutex, so every caller asking
 * for the same file gets the same object, which lives until the process ends. Before the first
 * load it records the program's SIGINT and SIGTERM handlers, which devolverSinais() later puts
 * back once an attachment has let the engine take them.
 */
#include "data/FbLibrary.h"

#include "data/AmbienteFirebird.h"
#include "data/FbError.h"

#include <QCoreApplication>
#include <QFile>
#include <dlfcn.h>
#include <firebird/Interface.h>
#include <map>
#include <memory>
#include <mutex>
#include <signal.h>

namespace {
struct SinaisDoPrograma
{
    // Set after the first snapshot, so a later load cannot replace the saved handlers with ones
    // the engine has installed since.
    bool guardados = false;
    struct sigaction interrupcao{};
    struct sigaction termino{};
};

SinaisDoPrograma& sinais()
{
    static SinaisDoPrograma s;
    return s;
}

// Reads the current handlers without changing them (a null new action), only on the first call.
void guardarSinais()
{
    SinaisDoPrograma& s = sinais();
    if (s.guardados)
        return;
    ::sigaction(SIGINT, nullptr, &s.interrupcao);
    ::sigaction(SIGTERM, nullptr, &s.termino);
    s.guardados = true;
}
} // namespace

void FbLibrary::devolverSinais()
{
    const SinaisDoPrograma& s = sinais();
    // Nothing to restore when no library was ever loaded.
    if (!s.guardados)
        return;
    ::sigaction(SIGINT, &s.interrupcao, nullptr);
    ::sigaction(SIGTERM, &s.termino, nullptr);
}

FbLibrary& FbLibrary::load(const QString& file)
{
    static std::mutex mutex;
    static std::map<QString, std::unique_ptr<FbLibrary>> loaded;

    std::lock_guard lock(mutex);
    // The key is the string given, so two different spellings of one path make two entries.
    if (auto it = loaded.find(file); it != loaded.end())
        return *it->second;
    guardarSinais();
    // The lock folder, read when the engine starts.
    AmbienteFirebird::preparar();

    void* handle = dlopen(QFile::encodeName(file).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* reason = dlerror();
        throw FbError(QCoreApplication::translate("FbLibrary",
                                                  "Não foi possível carregar a biblioteca do Firebird \"%1\": %2")
                          .arg(file, QString::fromLocal8Bit(reason ? reason : "")));
    }
    using GetMaster = Firebird::IMaster* (*)();
    // Only Firebird 3 and newer clients export this entry point; its absence is how an older or
    // foreign library is told apart.
    auto getMaster = reinterpret_cast<GetMaster>(dlsym(handle, "fb_get_master_interface"));
    if (!getMaster) {
        dlclose(handle);
        throw FbError(QCoreApplication::translate(
                          "FbLibrary", "O arquivo \"%1\" não é uma biblioteca cliente do Firebird 3 ou mais nova.")
                          .arg(file));
    }
    // The library reads its root folder at its first call, not when it is loaded.
    Dl_info origem{};
    // dladdr gives the path the library was actually mapped from, which can differ from the name
    // given when dlopen found it through the search path.
    if (dladdr(reinterpret_cast<void*>(getMaster), &origem) && origem.dli_fname)
        AmbienteFirebird::prepararRaiz(QFile::decodeName(origem.dli_fname));
    // After this point the handle is never closed, and the object is owned by the static map.
    auto library = std::unique_ptr<FbLibrary>(new FbLibrary(file, getMaster()));
    return *loaded.emplace(file, std::move(library)).first->second;
}

Firebird::IUtil* FbLibrary::util() const
{
    return m_master->getUtilInterface();
}

Firebird::IProvider* FbLibrary::provider() const
{
    return m_master->getDispatcher();
}

QString FbLibrary::pastaRaiz() const
{
    return QFile::decodeName(m_master->getConfigManager()->getRootDirectory());
}
