#include "pages/style/icons.h"

#include "common/devicetype.h"

#include <QFile>
#include <QGuiApplication>
#include <QHash>
#include <QIconEngine>
#include <QImage>
#include <QLoggingCategory>
#include <QPainter>
#include <QPalette>
#include <QPixmap>
#include <QSvgRenderer>
#include <QWidget>

#include <memory>

Q_LOGGING_CATEGORY(lcIcons, "ryvo.pages.icons")

// The icons live in a static library: registering them from code that is surely linked keeps the
// linker from dropping them.
static void initIconResources()
{
    Q_INIT_RESOURCE(icons);
}

namespace ryvo {

namespace {

// Renders the shape into an image of exactly the asked device pixels and paints it over with one
// colour: the SVG files carry no colour of their own.
class MaterialIconEngine : public QIconEngine
{
public:
    MaterialIconEngine(std::shared_ptr<QSvgRenderer> renderer, const QColor &color)
        : m_renderer(std::move(renderer))
        , m_color(color)
    {
    }

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State) override
    {
        const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
        const int side = qMin(rect.width(), rect.height());
        // Painted on a widget, the icon takes that widget's colours, which may differ from the
        // application's (a page with a palette of its own).
        const QPaintDevice *device = painter->device();
        const QPalette palette = device && device->devType() == QInternal::Widget
            ? static_cast<const QWidget *>(device)->palette()
            : QGuiApplication::palette();
        QImage image = render(QSize(side, side) * ratio, mode, palette);
        image.setDevicePixelRatio(ratio);
        const QRect target(rect.x() + (rect.width() - side) / 2, rect.y() + (rect.height() - side) / 2, side, side);
        painter->drawImage(target, image);
    }

    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State) override
    {
        return QPixmap::fromImage(render(size, mode, QGuiApplication::palette()));
    }

    // QIcon hands over the size in device pixels already.
    QPixmap scaledPixmap(const QSize &size, QIcon::Mode mode, QIcon::State state, qreal scale) override
    {
        QPixmap result = pixmap(size, mode, state);
        result.setDevicePixelRatio(scale);
        return result;
    }

    QSize actualSize(const QSize &size, QIcon::Mode, QIcon::State) override { return size; }
    QIconEngine *clone() const override { return new MaterialIconEngine(m_renderer, m_color); }
    QString key() const override { return QStringLiteral("ryvo.material"); }
    bool isNull() override { return !m_renderer->isValid(); }

private:
    QImage render(const QSize &size, QIcon::Mode mode, const QPalette &palette) const
    {
        QImage image(size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        if (size.isEmpty())
            return image;
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        const int side = qMin(size.width(), size.height());
        m_renderer->render(&painter, QRectF((size.width() - side) / 2.0, (size.height() - side) / 2.0, side, side));
        painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        painter.fillRect(image.rect(), tint(mode, palette));
        return image;
    }

    QColor tint(QIcon::Mode mode, const QPalette &palette) const
    {
        if (!m_color.isValid()) {
            if (mode == QIcon::Disabled)
                return palette.color(QPalette::Disabled, QPalette::WindowText);
            if (mode == QIcon::Selected)
                return palette.color(QPalette::HighlightedText);
            return palette.color(QPalette::WindowText);
        }
        if (mode == QIcon::Disabled) {
            QColor faded = m_color;
            faded.setAlphaF(0.38f * m_color.alphaF());
            return faded;
        }
        return m_color;
    }

    std::shared_ptr<QSvgRenderer> m_renderer;
    QColor m_color;
};

std::shared_ptr<QSvgRenderer> rendererFor(const QString &name)
{
    // The rows of a long device list ask for the same few shapes over and over: parse each once.
    static QHash<QString, std::shared_ptr<QSvgRenderer>> renderers;
    static const bool registered = (initIconResources(), true);
    Q_UNUSED(registered);
    if (const auto found = renderers.constFind(name); found != renderers.constEnd())
        return *found;
    const QString path = QStringLiteral(":/icons/%1.svg").arg(name);
    auto renderer = std::make_shared<QSvgRenderer>(path);
    if (!renderer->isValid())
        qCWarning(lcIcons) << "no icon named" << name << "at" << path;
    renderers.insert(name, renderer);
    return renderer;
}

} // namespace

QIcon materialIcon(const QString &name, const QColor &color)
{
    auto renderer = rendererFor(name);
    if (!renderer->isValid())
        return {};
    return QIcon(new MaterialIconEngine(std::move(renderer), color));
}

QString deviceIconName(const QString &typeCode)
{
    switch (deviceTypeFromCode(typeCode)) {
    case DeviceType::Android: return QStringLiteral("android");
    case DeviceType::MacOS: return QStringLiteral("computer");
    case DeviceType::IOS: return QStringLiteral("phone_iphone");
    case DeviceType::Windows: return QStringLiteral("desktop_windows");
    case DeviceType::OtherComputer: return QStringLiteral("computer_sharp");
    case DeviceType::Unknown: break;
    }
    return QStringLiteral("computer");
}

QIcon deviceIcon(const QString &typeCode, const QColor &color)
{
    return materialIcon(deviceIconName(typeCode), color);
}

} // namespace ryvo
