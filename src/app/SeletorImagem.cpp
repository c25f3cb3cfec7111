/*
 * Chooses an image file through one replaceable respondent held in a function-local static. When
 * it is set, it gets the fixed title and filter; otherwise the system open dialog is shown with
 * them.
 */
#include "app/SeletorImagem.h"

#include <QFileDialog>

namespace {
SeletorImagem::Respondente& respondenteAtual()
{
    static SeletorImagem::Respondente respondente;
    return respondente;
}
} // namespace

const QString SeletorImagem::kTitulo = QStringLiteral("Selecione uma Imagem");
const QString SeletorImagem::kFiltro = QStringLiteral("Arquivos de Imagem (*.jpg *.jpeg *.png *.bmp *.gif)");

void SeletorImagem::setRespondente(Respondente respondente)
{
    respondenteAtual() = std::move(respondente);
}

QString SeletorImagem::escolher(QWidget* pai)
{
    if (respondenteAtual())
        return respondenteAtual()(kTitulo, kFiltro);
    return QFileDialog::getOpenFileName(pai, kTitulo, QString(), kFiltro);
}
