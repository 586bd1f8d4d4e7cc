/*
 * Keeps the panel's content and turns each user change into an undo command holding the whole
 * content before and after it. record and apply both go through push, and QUndoStack calls redo
 * during a push, so the command itself installs the new content. Undo, apply and later redos end
 * in set, which tells the widgets.
 */
#include "document/panel_document.h"

#include "base/error.h"
#include "base/error_box.h"

#include <iterator>

namespace vantrel {

namespace {

// Each change's name, in PanelChange order; %1 stands for the detail.
// clang-format off
const char *const kChangeNames[] = {
    "предмет в слоте %1", "пустой слот %1", "картинка в способности %1", "пустая способность %1",
    "загрузка портрета", "вставка портрета", "перенос портрета", "вписанный портрет", "заполненный портрет",
    "кадрированный портрет",
    "поворот портрета влево", "поворот портрета вправо",
    "выбор фракции", "переключатель «%1»", "открытие панели", "новый проект", "загрузка проекта",
    "выравнивание «%1» по центру", "текст «%1»",
};
// clang-format on
static_assert(std::size(kChangeNames) == std::size_t(PanelChange::Typing) + 1);

} // namespace

QString panelChangeName(PanelChange change, const QString &detail)
{
    // Typing into several fields is named by what it is.
    if (change == PanelChange::Typing && detail.isEmpty())
        return QStringLiteral("ввод текста");
    // The enum value is the index and the static_assert checks only the count, so the two lists
    // must be reordered together. SlotFilled with "3" gives "предмет в слоте 3".
    const QString name = QString::fromUtf8(kChangeNames[std::size_t(change)]);
    return name.contains(QLatin1String("%1")) ? name.arg(detail) : name;
}

// One change: the content before and after it. A change the widgets
// already show is not shown again when it is first done.
class PanelDocument::Step : public QUndoCommand
{
public:
    // The content before is copied while the step is built, so it includes whatever amend added
    // since the last step.
    Step(PanelDocument &document, const QString &name, PanelContent after, bool shown)
        : QUndoCommand(name), m_document(document), m_before(document.content()), m_after(std::move(after)),
          m_shown(shown)
    {
    }

    void undo() override { m_document.set(m_before); }
    void redo() override
    {
        // Only the redo that push causes skips the signal; with the flag cleared, a redo after an
        // undo goes through set.
        if (m_shown) {
            m_shown = false;
            m_document.m_content = m_after;
            return;
        }
        m_document.set(m_after);
    }

private:
    PanelDocument &m_document;
    const PanelContent m_before;
    const PanelContent m_after;
    bool m_shown;
};

PanelDocument::PanelDocument(QObject *parent) : QObject(parent)
{
    // QUndoStack takes a limit only while it is empty.
    m_history.setUndoLimit(kHistoryLimit);
}

void PanelDocument::reset(const PanelContent &content)
{
    m_history.clear();
    m_content = content;
}

void PanelDocument::record(PanelChange change, const QString &detail, const PanelContent &after)
{
    push(change, detail, after, true);
}

void PanelDocument::apply(PanelChange change, const QString &detail, const PanelContent &after)
{
    push(change, detail, after, false);
}

void PanelDocument::amend(const PanelContent &content)
{
    m_content = content;
}

void PanelDocument::push(PanelChange change, const QString &detail, const PanelContent &after, bool shown)
{
    // Without this, equal content would add an empty step and drop the steps waiting to be redone.
    if (after == m_content)
        return;
    m_history.push(new Step(*this, panelChangeName(change, detail), after, shown));
}

void PanelDocument::set(const PanelContent &content)
{
    // Stored before the signal, so a slot that calls content() sees the new one.
    m_content = content;
    Q_EMIT contentSet(m_content);
}

void PanelDocument::openPanelFile(const QString &path)
{
    const PanelRecord record = readPanelFile(path);
    PanelContent opened;
    try {
        opened = contentOfRecord(record);
    } catch (const Error &e) {
        throw Error(QStringLiteral("Cannot open the panel file %1. %2").arg(path, errorBoxText(e.message())));
    }
    apply(PanelChange::PanelOpened, {}, opened);
}

void PanelDocument::savePanelFile(const QString &path) const
{
    // panelRecordOf runs first: if it throws, nothing has been written.
    writePanelFile(path, panelRecordOf(m_content));
}

} // namespace vantrel
