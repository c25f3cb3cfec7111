/*
 * Shows Qt file dialogs for saving and opening, unless a respondent function has been set; then
 * the request goes to it as a Pedido and its answer is returned without any window.
 */
#include "app/DialogoArquivo.h"

#include <QFileDialog>

namespace {
DialogoArquivo::Respondente& respondenteAtual()
{
    // A function-local static, created on first use and shared by both dialogs for the whole
    // program.
    static DialogoArquivo::Respondente respondente;
    return respondente;
}

QString executar(QFileDialog& dialogo)
{
    if (dialogo.exec() != QDialog::Accepted)
        return QString();
    // Only the first selected path is returned; value(0) gives an empty text when the list is
    // empty.
    return dialogo.selectedFiles().value(0);
}
} // namespace

void DialogoArquivo::setRespondente(Respondente respondente)
{
    respondenteAtual() = std::move(respondente);
}

QString DialogoArquivo::salvar(QWidget* pai, const QString& filtro, const QString& sufixoPadrao,
                               const QString& nomeProposto)
{
    if (respondenteAtual())
        return respondenteAtual()({true, QString(), filtro, sufixoPadrao, nomeProposto});
    QFileDialog dialogo(pai);
    dialogo.setObjectName(QStringLiteral("dlgSalvarBackup"));
    dialogo.setAcceptMode(QFileDialog::AcceptSave);
    dialogo.setFileMode(QFileDialog::AnyFile);
    dialogo.setNameFilter(filtro);
    dialogo.setDefaultSuffix(sufixoPadrao);
    dialogo.selectFile(nomeProposto);
    return executar(dialogo);
}

QString DialogoArquivo::abrir(QWidget* pai, const QString& titulo, const QString& filtro)
{
    if (respondenteAtual())
        return respondenteAtual()({false, titulo, filtro, QString(), QString()});
    QFileDialog dialogo(pai, titulo);
    dialogo.setObjectName(QStringLiteral("dlgAbrirBackup"));
    dialogo.setAcceptMode(QFileDialog::AcceptOpen);
    dialogo.setFileMode(QFileDialog::ExistingFile);
    dialogo.setNameFilter(filtro);
    return executar(dialogo);
}
