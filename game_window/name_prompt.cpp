#include "name_prompt.h"

#include "game_icon.h"

#include <QInputDialog>
#include <QLineEdit>

#include <limits>

namespace tessarind::ui {

QString askName(const QString& title, const QString& message)
{
    // No parent: the game window is not on screen yet while the names are asked.
    QInputDialog dialog;
    dialog.setObjectName(QStringLiteral("namePrompt"));
    dialog.setWindowRole(QStringLiteral("tessarind-prompt"));
    dialog.setWindowIcon(gameIcon());
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.setInputMode(QInputDialog::TextInput);
    dialog.setWindowTitle(title);
    dialog.setLabelText(message);
    dialog.setTextValue(QString());
    // A name is kept as typed, however long; the field's own limit would cut it.
    if (auto* field = dialog.findChild<QLineEdit*>())
        field->setMaxLength(std::numeric_limits<int>::max());
    return dialog.exec() == QDialog::Accepted ? dialog.textValue() : QString();
}

} // namespace tessarind::ui
