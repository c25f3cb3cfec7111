/*
 * Shows a fixed-size frameless splash window centred on the screen, with a title, a scaled
 * picture, an optional loading animation and a caption over a white-to-teal gradient. On its first
 * show it starts a self-deleting worker that sleeps esperaMs. Through a blocking queued
 * connection, the worker then has entregarJanelaPrincipal run on the GUI thread, which closes the
 * splash and shows, raises and activates the main window.
 */
#include "app/TfrmAbertura.h"

#include "app/TThreadInicializacao.h"
#include "data/Configuracao.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLinearGradient>
#include <QMovie>
#include <QPainter>
#include <QScreen>
#include <QStyle>

namespace {
constexpr int kLargura = 802;
constexpr int kAltura = 520;
// Both areas are centred horizontally with integer division: (802 - 440) / 2 = 181 for the picture
// and (802 - 285) / 2 = 258 for the animation.
const QRect kAreaFigura((kLargura - 440) / 2, 76, 440, 288);
const QRect kAreaAnimacao((kLargura - 285) / 2, 372, 285, 80);
} // namespace

TfrmAbertura::TfrmAbertura(QWidget* principal, int esperaMs, QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint), m_principal(principal),
      m_esperaMs(esperaMs)
{
    setObjectName(QStringLiteral("frmAbertura"));
    setWindowTitle(QStringLiteral("Rotulim"));
    setAccessibleName(QStringLiteral("Rotulim carregando"));
    // Closing the splash by hand must not end the application: the main window still follows.
    setAttribute(Qt::WA_QuitOnClose, false);
    setFixedSize(kLargura, kAltura);
    // The window is centred on the available area of its screen; without a screen it keeps its
    // default position.
    if (QScreen* tela = screen())
        setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size(), tela->availableGeometry()));

    criarTexto(QStringLiteral("lblTitulo"), QStringLiteral("Rotulim"), 37, {0, 16, kLargura, 52});

    auto* figura = new QLabel(this);
    figura->setObjectName(QStringLiteral("imgAbertura"));
    figura->setGeometry(kAreaFigura);
    figura->setAlignment(Qt::AlignCenter);
    figura->setPixmap(QPixmap(QStringLiteral(":/abertura.png"))
                          .scaled(kAreaFigura.size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    figura->setAccessibleName(QStringLiteral("Etiqueta de produto"));

    auto* gif = new QLabel(this);
    gif->setObjectName(QStringLiteral("gifCarregando"));
    gif->setGeometry(kAreaAnimacao);
    gif->setScaledContents(true);
    gif->setAccessibleName(QStringLiteral("Animação de carregamento"));
    // The animation is optional. When no file is found, or QMovie cannot read the file, the label
    // stays empty and m_animacao stays null.
    const QString arquivoGif = arquivoAnimacao(Configuracao::pasta(), QCoreApplication::applicationDirPath());
    if (!arquivoGif.isEmpty()) {
        auto* animacao = new QMovie(arquivoGif, QByteArray(), this);
        if (animacao->isValid()) {
            m_animacao = animacao;
            gif->setMovie(m_animacao);
            m_animacao->start();
        } else {
            delete animacao;
        }
    }

    // The caption sits 6 pixels under the animation: kAreaAnimacao.bottom() is 372 + 80 - 1 = 451,
    // so the caption starts at 457.
    criarTexto(QStringLiteral("lblCarregando"), QStringLiteral("... Carregando ..."), 31,
               {0, kAreaAnimacao.bottom() + 6, kLargura, 44});
}

QString TfrmAbertura::arquivoAnimacao(const QString& pastaConfiguracao, const QString& pastaPrograma)
{
    // The configuration folder is tried before the installed share/rotulim folder, and the first
    // existing file wins.
    const QString nome = QStringLiteral("/loading-gif-transparent-10.gif");
    // The installed copy is found from the program's own folder (bin/ next to share/), so a relocated
    // installation finds its own.
    for (const QString& arquivo :
         {pastaConfiguracao + nome, pastaPrograma + QStringLiteral("/../share/rotulim") + nome})
        if (QFileInfo::exists(arquivo))
            return QDir::cleanPath(arquivo);
    return {};
}

QLabel* TfrmAbertura::criarTexto(const QString& nome, const QString& texto, int pixels, QRect geometria)
{
    auto* rotulo = new QLabel(texto, this);
    rotulo->setObjectName(nome);
    // Every text label is bold Verdana at the given pixel size, red and centred in its rectangle.
    QFont fonte(QStringLiteral("Verdana"));
    fonte.setBold(true);
    fonte.setPixelSize(pixels);
    rotulo->setFont(fonte);
    QPalette cores = rotulo->palette();
    cores.setColor(QPalette::WindowText, Qt::red);
    rotulo->setPalette(cores);
    rotulo->setAlignment(Qt::AlignCenter);
    rotulo->setGeometry(geometria);
    return rotulo;
}

void TfrmAbertura::paintEvent(QPaintEvent*)
{
    QPainter pintor(this);
    QLinearGradient gradiente(rect().topLeft(), rect().bottomLeft());
    gradiente.setColorAt(0, Qt::white);
    gradiente.setColorAt(1, QColor(0, 128, 128));
    pintor.fillRect(rect(), gradiente);
}

void TfrmAbertura::showEvent(QShowEvent* evento)
{
    QWidget::showEvent(evento);
    // The flag starts the worker only on the first show; showing the splash again after hiding it
    // would otherwise start another.
    if (!m_iniciada) {
        m_iniciada = true;
        FormShow();
    }
}

void TfrmAbertura::FormShow()
{
    auto* trabalhador = new TThreadInicializacao(m_esperaMs);
    // The connection is blocking queued, so the worker waits while the GUI thread runs the
    // hand-over and finishes only after the main window is shown.
    connect(trabalhador, &TThreadInicializacao::esperaConcluida, this, &TfrmAbertura::entregarJanelaPrincipal,
            Qt::BlockingQueuedConnection);
    trabalhador->start();
}

void TfrmAbertura::entregarJanelaPrincipal()
{
    hide();
    // close() does not quit the application, because WA_QuitOnClose was turned off in the
    // constructor.
    close();
    // When m_principal is null, the splash only closes.
    if (m_principal) {
        m_principal->show();
        m_principal->raise();
        m_principal->activateWindow();
    }
}
