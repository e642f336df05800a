#include "rendering/widgets/object_widget.h"

namespace tamsorel {

ObjectWidget::ObjectWidget(const SmartObject &object, double textFactor, QWidget *parent)
    : QWidget(parent), m_object(object), m_textFactor(textFactor)
{
    // Parts draw on the page's own background and never take input: the
    // canvas's input wrapper decides where taps go.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
}

void ObjectWidget::setObject(const SmartObject &object, double textFactor)
{
    m_object = object;
    m_textFactor = textFactor;
    objectChanged();
}

} // namespace tamsorel
