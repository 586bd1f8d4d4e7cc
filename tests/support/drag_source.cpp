// A window of its own that starts a drag of one file address when pressed,
// as a file manager does, for tests that drag into the program over a real
// X server. It prints "ready X Y" (the screen point to press) once its
// window is on the screen (first drawn, so mapped by a window manager too),
// "dragging" once a press has started the drag,
// "action NAME" whenever the target's answer changes, and "result NAME" with
// the action the drag ended with. It stays until it is ended, since the
// target asks it for the data after the drop.
//   drag_source FILE-URL    (percent-encoded, so any bytes of a name pass)

#include <QApplication>
#include <QDrag>
#include <QMimeData>
#include <QUrl>
#include <QWidget>

#include <cstdio>
#include <utility>

namespace {

const char *actionName(Qt::DropAction action)
{
    switch (action) {
    case Qt::CopyAction:
        return "copy";
    case Qt::MoveAction:
        return "move";
    case Qt::LinkAction:
        return "link";
    default:
        return "ignore";
    }
}

class DragSource : public QWidget
{
public:
    explicit DragSource(QUrl url) : m_url(std::move(url)) {}

protected:
    void paintEvent(QPaintEvent *) override
    {
        if (std::exchange(m_announced, true))
            return;
        const QPoint centre = mapToGlobal(rect().center());
        std::printf("ready %d %d\n", centre.x(), centre.y());
        std::fflush(stdout);
    }

    void mousePressEvent(QMouseEvent *) override
    {
        auto *data = new QMimeData;
        data->setUrls({m_url});
        data->setText(QString::fromLatin1(m_url.toEncoded()));
        auto *drag = new QDrag(this);
        drag->setMimeData(data);
        QObject::connect(drag, &QDrag::actionChanged, this, [](Qt::DropAction action) {
            std::printf("action %s\n", actionName(action));
            std::fflush(stdout);
        });
        std::printf("dragging\n");
        std::fflush(stdout);
        // What file managers offer.
        const Qt::DropAction result = drag->exec(Qt::CopyAction | Qt::MoveAction | Qt::LinkAction);
        std::printf("result %s\n", actionName(result));
        std::fflush(stdout);
    }

private:
    QUrl m_url;
    bool m_announced = false;
};

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fputs("usage: drag_source FILE-URL\n", stderr);
        return 2;
    }
    DragSource source(QUrl::fromEncoded(argv[1], QUrl::StrictMode));
    source.setWindowTitle(QStringLiteral("drag source"));
    source.setGeometry(20, 20, 120, 120);
    source.show();
    return app.exec();
}
