/*
 * Decodes picture bytes with Qt's image reader, always naming the format itself rather than
 * letting the reader pick one from the content. Stored bytes are tried against a fixed list of
 * formats; a file from disk is tried by its extension first and then the same way. Failures to
 * open, read or decode become exceptions carrying a Portuguese message.
 */
#include "app/DecodificadorImagem.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <stdexcept>

namespace {

// The order of attempts; the last one's error is what callers get.
const char* const kOrdem[] = {"jpeg", "png", "bmp", "gif"};

QImage tentar(const QByteArray& bytes, const QByteArray& formato, QString* erro)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader leitor(&buffer, formato);
    // Forces the given format, so each attempt tests only that one decoder.
    leitor.setDecideFormatFromContent(false);
    QImage imagem = leitor.read();
    if (imagem.isNull() && erro)
        *erro = leitor.errorString();
    return imagem;
}

[[noreturn]] void falhar(const QString& texto)
{
    throw std::runtime_error(texto.toStdString());
}

} // namespace

QImage DecodificadorImagem::decodificar(const QByteArray& bytes, QString* erro)
{
    QString ultimoErro;
    for (const char* formato : kOrdem) {
        QImage imagem = tentar(bytes, formato, &ultimoErro);
        if (!imagem.isNull())
            return imagem;
    }
    if (erro)
        *erro = ultimoErro;
    return {};
}

bool DecodificadorImagem::extensaoAceita(const QString& arquivo)
{
    const QString extensao = QFileInfo(arquivo).suffix().toLower();
    return extensao == QLatin1String("jpg") || extensao == QLatin1String("jpeg") ||
           extensao == QLatin1String("png") || extensao == QLatin1String("bmp") ||
           extensao == QLatin1String("gif");
}

DecodificadorImagem::Arquivo DecodificadorImagem::lerArquivo(const QString& caminho)
{
    QFile arquivo(caminho);
    if (!arquivo.open(QIODevice::ReadOnly))
        falhar(QStringLiteral("Não foi possível abrir o arquivo \"%1\": %2")
                   .arg(caminho, arquivo.errorString()));
    Arquivo lido;
    lido.bytes = arquivo.readAll();
    if (arquivo.error() != QFileDevice::NoError)
        falhar(
            QStringLiteral("Não foi possível ler o arquivo \"%1\": %2").arg(caminho, arquivo.errorString()));

    QString extensao = QFileInfo(caminho).suffix().toLower();
    // The extension serves as the reader's format name; "jpg" becomes "jpeg", the name the
    // stored-picture order uses.
    if (extensao == QLatin1String("jpg"))
        extensao = QStringLiteral("jpeg");
    QString erro;
    lido.imagem = tentar(lido.bytes, extensao.toLatin1(), &erro);
    // A wrong or unknown extension falls back to the fixed order, and erro is then overwritten
    // with that pass's last error.
    if (lido.imagem.isNull())
        lido.imagem = decodificar(lido.bytes, &erro);
    if (lido.imagem.isNull())
        falhar(QStringLiteral("O arquivo \"%1\" não contém uma imagem que possa ser mostrada: %2")
                   .arg(caminho, erro));
    return lido;
}
