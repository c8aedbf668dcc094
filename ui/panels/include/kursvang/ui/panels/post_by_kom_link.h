#pragma once
// The linked post-number, town, municipality-name and municipality-number
// boxes. A link reads the post-number file once (TPostByKomLists), fills the
// boxes linked to it and, when the user changes one, selects the matching
// entry in the others.

#include "kursvang/ui/panels/post_by_kom_lists.h"

#include <QComboBox>
#include <QObject>
#include <QPointer>

namespace kursvang {

class TPostByKomLink;

/// A box of the link: editable, selecting its default value (or nothing)
/// when it is left with a text that is not one of its items.
class TBaseComboBox : public QComboBox {
    Q_OBJECT
public:
    enum Kind { PostNr, ByNavn, KomNavn, KomNr };
    TBaseComboBox(Kind kind, QWidget* parent);
    ~TBaseComboBox() override;
    Kind BoxKind() const { return kind_; }

    /// Registers the box with a link (unlinking the box of its kind there first).
    void SetLink(TPostByKomLink* link);
    TPostByKomLink* Link() const { return link_; }
    QString DefaultValue;

    /// Fills the items from the link's lists.
    virtual void Fill(const TPostByKomLists& lists);
    /// Selects the item of the text; nothing selected (and no text) when none.
    void SelectText(const QString& text);
    bool IsItem(const QString& text) const {
        return findText(text, Qt::MatchFixedString | Qt::MatchCaseSensitive) >= 0;
    }

protected:
    void focusOutEvent(QFocusEvent* e) override;

private:
    Kind kind_;
    QPointer<TPostByKomLink> link_;
};

class TPostNrComboBox : public TBaseComboBox {
    Q_OBJECT
public:
    explicit TPostNrComboBox(QWidget* parent = nullptr);
};
class TByNavnComboBox : public TBaseComboBox {
    Q_OBJECT
public:
    explicit TByNavnComboBox(QWidget* parent = nullptr);
};
class TKomNavnComboBox : public TBaseComboBox {
    Q_OBJECT
public:
    explicit TKomNavnComboBox(QWidget* parent = nullptr);
};
class TKomNrComboBox : public TBaseComboBox {
    Q_OBJECT
public:
    explicit TKomNrComboBox(QWidget* parent = nullptr);
};

class TPostByKomLink : public QObject {
    Q_OBJECT
public:
    explicit TPostByKomLink(QObject* parent = nullptr);

    QString XMLFile() const { return xmlFile_; }
    /// Raises EPostByKom "TPostByKomLink.SetXMLFile: XML file not found. ..."
    /// for a file that does not exist; stores the name trimmed.
    void SetXMLFile(const QString& file);
    TXMLParseType XMLParseType = TXMLParseType::xmlptAll;
    int AppYear() const { return lists_.AppYear(); }
    void SetAppYear(int year) { lists_.SetAppYear(year); }
    bool KomLinkToPostBy() const { return komLinkToPostBy_; }
    void SetKomLinkToPostBy(bool value);

    /// The first call reads the file (EPostByKom when missing or unreadable);
    /// every call fills the linked boxes.
    void ActivateLink();
    const TPostByKomLists& Lists() const { return lists_; }

    TBaseComboBox* Box(TBaseComboBox::Kind kind) const { return boxes_[kind]; }
    /// A box tells the link that its text changed.
    void BoxChanged(TBaseComboBox* box);

private:
    friend class TBaseComboBox;
    void registerBox(TBaseComboBox* box);
    void unregisterBox(TBaseComboBox* box);
    void linkKommuner(TBaseComboBox* from);

    QString xmlFile_;
    bool komLinkToPostBy_ = true;
    bool updating_ = false;
    TPostByKomLists lists_;
    QPointer<TBaseComboBox> boxes_[4];
};

} // namespace kursvang
