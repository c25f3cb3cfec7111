#pragma once

#include "TesteGui.h"
#include "app/AbaListagem.h"
#include "app/TfrmRotulim.h"
#include "data/ModeloEtiquetas.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

// The record of a reference (and colour, when given) searched on the list as the user searches it and
// opened on "Detalhes" as a double click on its line opens it. False when the list has no such record.
inline bool abrirPelaLista(TfrmRotulim& janela, const QString& ref, const QString& cor = {})
{
    AbaListagem& lista = *janela.listagem();
    lista.cbbCampoBusca()->setCurrentText(QStringLiteral("Referência"));
    lista.edtPesquisa()->setText(ref);
    clicarComoUsuario(lista.btnPesquisa());
    const ModeloEtiquetas& modelo = *janela.qryETQ();
    for (int linha = 0; linha < modelo.rowCount(); ++linha)
        if (modelo.valor(linha, QStringLiteral("REF")).toString().trimmed() == ref &&
            (cor.isNull() || modelo.valor(linha, QStringLiteral("COR")).toString().trimmed() == cor)) {
            lista.irParaLinha(linha);
            lista.dbgListagemDblClick();
            return true;
        }
    return false;
}
