#include "ui/common/fonts.h"

#include <QFont>
#include <QStringList>

namespace tallimar::ui {

void installFontSubstitutes()
{
    QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"),
        QStringList() << QStringLiteral("Liberation Sans") << QStringLiteral("DejaVu Sans"));
    QFont::insertSubstitutions(QStringLiteral("MS Serif"),
        QStringList() << QStringLiteral("Liberation Serif") << QStringLiteral("DejaVu Serif"));
    QFont::insertSubstitutions(QStringLiteral("Courier New"),
        QStringList() << QStringLiteral("Liberation Mono") << QStringLiteral("DejaVu Sans Mono"));
}

} // namespace tallimar::ui
