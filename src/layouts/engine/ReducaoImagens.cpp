#include "layouts/engine/ReducaoImagens.h"

#include <QCache>
#include <QPair>
#include <mutex>

QImage ReducaoImagens::ate(const QImage& imagem, const QSize& maximo)
{
    if (imagem.isNull() || maximo.isEmpty())
        return imagem;
    const QSize alvo = imagem.size().boundedTo(maximo);
    if (alvo == imagem.size())
        return imagem;

    // An image's key changes with its pixels, so a key found is always the same picture.
    using Chave = QPair<qint64, qint64>;
    const Chave chave(imagem.cacheKey(), (qint64(alvo.width()) << 32) | alvo.height());
    static std::mutex trava;
    static QCache<Chave, QImage> guardadas(BytesGuardados);
    {
        const std::lock_guard<std::mutex> travada(trava);
        if (const QImage* guardada = guardadas.object(chave))
            return *guardada;
    }
    QImage reduzida = imagem.scaled(alvo, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const std::lock_guard<std::mutex> travada(trava);
    if (const QImage* guardada = guardadas.object(chave))
        return *guardada; // reduced meanwhile on another thread: the first one stays the one handed out
    guardadas.insert(chave, new QImage(reduzida), reduzida.sizeInBytes());
    return reduzida;
}
