/*
 * Backs up the database the panel was given and restores it, each from a button whose handler
 * reports any exception through the general error handler. definirBanco must run first: it stores
 * the database path, the services settings and the connection. A restore checks permission before
 * asking anything, then closes the connection, waits, and restores. If the restore fails, the
 * panel reopens the connection only when the database at that name is the same one. Otherwise it
 * emits conexaoPerdida.
 */
#include "app/PainelBackup.h"

#include "app/DialogoArquivo.h"
#include "app/Dialogos.h"
#include "app/ExibirMensagem.h"
#include "app/Relogio.h"
#include "app/Saida.h"
#include "app/TratadorErros.h"
#include "data/Configuracao.h"
#include "data/CopiaSeguranca.h"
#include "data/Credenciais.h"
#include "data/FbConnection.h"
#include "data/FbError.h"

#include <QPushButton>

// The file filter used by both the save and the open dialogs.
const QString PainelBackup::kFiltro = QStringLiteral("Backup Firebird (*.fbk)");

PainelBackup::PainelBackup(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("pnlBackup"));

    m_btnBackup = new QPushButton(QStringLiteral("Fazer backup da base de dados"), this);
    m_btnBackup->setObjectName(QStringLiteral("btnBackup"));
    m_btnBackup->setGeometry(0, 0, 260, 36);

    m_btnRestaurar = new QPushButton(QStringLiteral("Restaurar base de dados"), this);
    m_btnRestaurar->setObjectName(QStringLiteral("btnRestaurar"));
    m_btnRestaurar->setGeometry(0, 44, 260, 36);

    // Each click runs inside try/catch, so no exception leaves the Qt slot. What a handler raises
    // is shown by TratadorErros.
    connect(m_btnBackup, &QPushButton::clicked, this, [this] {
        try {
            btnBackupClick();
        } catch (...) {
            TratadorErros::mostrar(std::current_exception());
        }
    });
    connect(m_btnRestaurar, &QPushButton::clicked, this, [this] {
        try {
            btnRestaurarClick();
        } catch (...) {
            TratadorErros::mostrar(std::current_exception());
        }
    });
}

void PainelBackup::definirBanco(const Configuracao& configuracao, const Credenciais& credenciais,
                                FbConnection* conexao)
{
    // The settings are reset first, so nothing from an earlier call stays behind.
    m_banco = configuracao.pathBase;
    m_servicos = FbConnectionSettings();
    m_servicos.libraryFile = configuracao.bibliotecaCliente();
    m_servicos.embedded = configuracao.conexaoLocal();
    m_servicos.user = credenciais.usuario();
    m_servicos.password = credenciais.senhaBanco;
    m_conexao = conexao;
}

FbConnectionSettings PainelBackup::servicos() const
{
    // With an open connection, its user and password replace the stored ones; with none, the
    // settings from definirBanco are returned as they are.
    FbConnectionSettings s = m_servicos;
    if (m_conexao && m_conexao->isOpen()) {
        s.user = m_conexao->settings().user;
        s.password = m_conexao->settings().password;
    }
    return s;
}

void PainelBackup::btnBackupClick()
{
    const QString banco = m_banco;
    CopiaSeguranca::exigirPermissao(servicos(), false);
    const QString arquivo = DialogoArquivo::salvar(window(), kFiltro, QStringLiteral("fbk"),
                                                   CopiaSeguranca::nomeSugerido(Relogio::agora()));
    // An empty name means the dialog was cancelled, so no backup is made.
    if (arquivo.isEmpty())
        return;
    // The connection stays open: the database is copied while in use.
    CopiaSeguranca::fazerBackup(m_servicos, banco, arquivo);
    ExibirMensagem(QStringLiteral("Informação"),
                   QStringLiteral("Backup concluído com sucesso em:\r\n") + arquivo +
                       QStringLiteral(". O sistema será fechado, abre o de novo."),
                   {QStringLiteral("OK")}, 0);
    Saida::encerrar(0);
}

void PainelBackup::btnRestaurarClick()
{
    // Before any question and before the connection is closed.
    CopiaSeguranca::exigirPermissao(servicos(), true);
    const QString arquivo =
        DialogoArquivo::abrir(window(), QStringLiteral("Selecione o arquivo de backup (.fbk)"), kFiltro);
    if (arquivo.isEmpty()) {
        ExibirMensagem(QStringLiteral("Erro!"), QStringLiteral("Nenhum arquivo selecionado."),
                       {QStringLiteral("OK")}, 2);
        return;
    }
    const int resposta = ExibirMensagem(
        QStringLiteral("Confirmação"),
        QStringLiteral("Deseja realmente restaurar o banco de dados?\r\nArquivo selecionado:\r\n") + arquivo,
        {QStringLiteral("Sim"), QStringLiteral("Não")}, 3);
    // Only the first button, "Sim", goes on; any other answer leaves the database untouched.
    if (resposta != 0)
        return;

    // The database the program has open, told apart from whatever a failed restore may leave at its name.
    QDateTime criacaoAntes;
    // An invalid criacaoAntes, when there is no open connection or its creation time could not be
    // read, later makes reabrirSeIntacto refuse to reopen.
    if (m_conexao && m_conexao->isOpen()) {
        try {
            criacaoAntes = CopiaSeguranca::criacao(*m_conexao);
        } catch (const FbError&) {
        }
    }
    // The connection is closed before the restore, whether or not it was open.
    if (m_conexao)
        m_conexao->close();
    Relogio::esperar(kEsperaAntesRestaurarMs);
    try {
        CopiaSeguranca::restaurar(m_servicos, m_banco, arquivo);
    } catch (...) {
        const QString erro = TratadorErros::texto(std::current_exception());
        // The error text is taken first, because reopening may itself fail and replace the current
        // exception's context.
        const bool reaberto = reabrirSeIntacto(criacaoAntes);
        if (!reaberto)
            emit conexaoPerdida();
        // The plain box of the toolkit, not the message dialog.
        MensagemDialogo caixa;
        caixa.titulo = QStringLiteral("Rotulim");
        caixa.texto = QStringLiteral("Erro ao restaurar backup:\r\n") + erro +
                      (reaberto ? QStringLiteral("\r\n\r\nO banco de dados não foi alterado.")
                                : QStringLiteral("\r\n\r\nNão foi possível reabrir o banco de dados: feche o "
                                                 "sistema e abra-o de novo."));
        caixa.botoes = {QStringLiteral("OK")};
        caixa.tipo = 2;
        caixa.erroNaoTratado = true;
        Dialogos::exibir(caixa);
        return;
    }
    ExibirMensagem(
        QStringLiteral("Informação"),
        QStringLiteral("Backup restaurado com sucesso!\r\nPara um melhor funcionamento, o sistema será "
                       "encerrado."),
        {QStringLiteral("OK")}, 0);
    Saida::encerrar(0);
}

bool PainelBackup::reabrirSeIntacto(const QDateTime& criacaoAntes)
{
    // Without a known creation time nothing can prove the database unchanged, so the program stays
    // disconnected.
    if (!m_conexao || !criacaoAntes.isValid())
        return false;
    try {
        const FbConnectionSettings settings = m_conexao->settings();
        m_conexao->open(settings);
        // An equal creation time is taken as proof that the file at the name is still the database
        // the program had open.
        if (CopiaSeguranca::criacao(*m_conexao) == criacaoAntes)
            return true;
        m_conexao->close(); // another database now stands at the name
    } catch (const FbError&) {
        // A failure while closing is swallowed, so that only the restore's error reaches the user.
        try {
            m_conexao->close();
        } catch (const FbError&) {
        }
    }
    return false;
}
