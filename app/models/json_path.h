#pragma once

#include <QAnyStringView>
#include <QString>

namespace tamsorel {

// Where a value sits in a JSON document, e.g. "project.smartObjects[12].x".
// A path is a link to its parent plus one key or list position, built on
// the stack while reading and only turned into text when something is
// wrong, so a correct document pays next to nothing for good messages.
// A path must not outlive its parent or its key text; that is why a child
// cannot be taken from a temporary: name each level
// (`const JsonPath functions = path.key(u"systemFunctions");`).
class JsonPath {
public:
    explicit JsonPath(QAnyStringView rootName);

    JsonPath key(QAnyStringView name) const & { return JsonPath(this, name, -1); }
    JsonPath index(qsizetype position) const & { return JsonPath(this, {}, position); }
    JsonPath key(QAnyStringView name) const && = delete;
    JsonPath index(qsizetype position) const && = delete;

    QString toString() const;

private:
    JsonPath(const JsonPath *parent, QAnyStringView name, qsizetype position)
        : m_parent(parent)
        , m_name(name)
        , m_index(position)
    {
    }

    const JsonPath *m_parent = nullptr;
    QAnyStringView m_name;
    qsizetype m_index = -1; // a list position when not negative
};

} // namespace tamsorel
