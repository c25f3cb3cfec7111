#include "app/AplicacaoRotulim.h"

#include "app/TraducaoComplementar.h"
#include "app/TratadorErros.h"

#include <QIcon>
#include <QLibraryInfo>
#include <QTranslator>

AplicacaoRotulim::AplicacaoRotulim(int& argc, char** argv) : QApplication(argc, argv)
{
    setApplicationName(QStringLiteral("Rotulim"));
    setApplicationDisplayName(QStringLiteral("Rotulim"));
    // The installed menu entry and icon carry this name; the window class (X11) follows the application
    // name above, as the menu entry's StartupWMClass says.
    setDesktopFileName(QStringLiteral("br.com.rotulim.Rotulim"));
    setWindowIcon(QIcon::fromTheme(QStringLiteral("br.com.rotulim.Rotulim")));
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
