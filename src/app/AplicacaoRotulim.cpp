#include "app/AplicacaoRotulim.h"

#include "app/TraducaoComplementar.h"

#include "app/TratadorErros.h"

#include <QLibraryInfo>
#include <QTranslator>

AplicacaoRotulim::AplicacaoRotulim(int& argc, char** argv) : QApplication(argc, argv)
{
    setApplicationName(QStringLiteral("Rotulim"));
    setApplicationDisplayName(QStringLiteral("Rotulim"));
}

void AplicacaoRotulim::instalarTraducoes()
{
    auto* traducao = new QTranslator(this);
    if (traducao->load(QStringLiteral("qtbase_pt_BR"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        installTranslator(traducao);
    else
        delete traducao;
    // Searched first: it answers only for what the toolkit's translation leaves in English.
    installTranslator(new TraducaoComplementar(this));
}

bool AplicacaoRotulim::notify(QObject* receptor, QEvent* evento)
{
    try {
        return QApplication::notify(receptor, evento);
    } catch (...) {
        TratadorErros::mostrar(std::current_exception());
    }
    return false;
}
