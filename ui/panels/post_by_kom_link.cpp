// The linked boxes of post numbers, towns and municipalities.

#include "kursvang/ui/panels/post_by_kom_link.h"

#include <QFileInfo>
#include <QLineEdit>

namespace kursvang {

namespace {

QStringList toItems(const std::vector<std::string>& items) {
    QStringList out;
    out.reserve(static_cast<qsizetype>(items.size()));
    for (const std::string& s : items)
        out << QString::fromStdString(s);
    return out;
}

} // namespace

TBaseComboBox::TBaseComboBox(Kind kind, QWidget* parent)
    : QComboBox(parent)
    , kind_(kind) {
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    // Typed text and chosen items both arrive here. A box without a link does nothing.
    connect(this, &QComboBox::currentTextChanged, this, [this] {
        if (link_)
            link_->BoxChanged(this);
    });
}

// unregisterBox asks the box for its kind, so this must happen here, while this part of the object
// still exists.
TBaseComboBox::~TBaseComboBox() {
    if (link_)
        link_->unregisterBox(this);
}

// Leaves the old link before joining the new one, so a box is never registered with two links.
// link_ is set before registerBox runs, and passing nullptr only detaches the box.
void TBaseComboBox::SetLink(TPostByKomLink* link) {
    if (link_ == link)
        return;
    if (link_)
        link_->unregisterBox(this);
    link_ = link;
    if (link_)
        link_->registerBox(this);
}

// Replaces the items but keeps the current text if the new list has it; otherwise the box ends up
// empty. Signals are blocked because clearing and adding would report text changes the user never
// made.
void TBaseComboBox::Fill(const TPostByKomLists& lists) {
    const QString text = currentText();
    QSignalBlocker block(this);
    clear();
    switch (kind_) {
    case PostNr:
        addItems(toItems(lists.PostNrItems()));
        break;
    case ByNavn:
        addItems(toItems(lists.ByItems()));
        break;
    case KomNavn:
        addItems(toItems(lists.KomNavnItems()));
        break;
    case KomNr:
        addItems(toItems(lists.KomNrItems()));
        break;
    }
    SelectText(text);
}

// Selects the item that equals the text in full, letter case included. Empty or unknown text
// leaves the box empty with nothing selected. No signal goes out, so the link can set a partner
// box without being called back.
void TBaseComboBox::SelectText(const QString& text) {
    QSignalBlocker block(this);
    const int index = text.isEmpty() ? -1 : findText(text, Qt::MatchFixedString | Qt::MatchCaseSensitive);
    setCurrentIndex(index);
    if (index < 0)
        setEditText(QString());
}

void TBaseComboBox::focusOutEvent(QFocusEvent* e) {
    QComboBox::focusOutEvent(e);
    // Without its lists (no file) the box is free text.
    if (!link_ || !link_->Lists().Loaded())
        return;
    const QString text = currentText();
    // An empty box is a valid answer and is not replaced by DefaultValue; only text outside the
    // list is corrected below.
    if (text.isEmpty() || IsItem(text))
        return;
    if (!DefaultValue.isEmpty() && IsItem(DefaultValue))
        setCurrentIndex(findText(DefaultValue, Qt::MatchFixedString | Qt::MatchCaseSensitive));
    else
        setEditText(QString());
    link_->BoxChanged(this);
}

TPostNrComboBox::TPostNrComboBox(QWidget* parent)
    : TBaseComboBox(PostNr, parent) {
    setFixedWidth(55);
    lineEdit()->setMaxLength(4);
}
TByNavnComboBox::TByNavnComboBox(QWidget* parent)
    : TBaseComboBox(ByNavn, parent) {}
TKomNavnComboBox::TKomNavnComboBox(QWidget* parent)
    : TBaseComboBox(KomNavn, parent) {}
TKomNrComboBox::TKomNrComboBox(QWidget* parent)
    : TBaseComboBox(KomNr, parent) {
    setFixedWidth(50);
    lineEdit()->setMaxLength(3);
}

TPostByKomLink::TPostByKomLink(QObject* parent)
    : QObject(parent) {}

// Only stores the trimmed name; the file is read in ActivateLink. On a missing file the exception
// leaves the earlier name in place.
void TPostByKomLink::SetXMLFile(const QString& file) {
    const QString name = file.trimmed();
    if (!QFileInfo(name).isFile())
        throw EPostByKom("TPostByKomLink.SetXMLFile: XML file not found. Filename = '" + name.toStdString() +
                         "'.");
    xmlFile_ = name;
}

// A change of mode rebuilds the municipality boxes at once, starting from the post number box, or
// from the town box if there is none.
void TPostByKomLink::SetKomLinkToPostBy(bool value) {
    if (value == komLinkToPostBy_)
        return;
    komLinkToPostBy_ = value;
    linkKommuner(boxes_[TBaseComboBox::PostNr] ? boxes_[TBaseComboBox::PostNr]
                                               : boxes_[TBaseComboBox::ByNavn]);
}

// Load returns at once when the lists are already read, so a second call only refills the boxes.
// It also runs before updating_ is set, so an exception from it cannot leave the link blocked.
void TPostByKomLink::ActivateLink() {
    lists_.Load(xmlFile_.toStdString(), XMLParseType);
    updating_ = true;
    for (const auto& box : boxes_)
        if (box)
            box->Fill(lists_);
    updating_ = false;
}

// There is one slot for each kind of box. An earlier box of the same kind is detached first; its
// SetLink(nullptr) calls back into unregisterBox and empties the slot before the new box goes in.
void TPostByKomLink::registerBox(TBaseComboBox* box) {
    QPointer<TBaseComboBox>& slot = boxes_[box->BoxKind()];
    if (slot && slot != box)
        slot->SetLink(nullptr);
    slot = box;
}

void TPostByKomLink::unregisterBox(TBaseComboBox* box) {
    QPointer<TBaseComboBox>& slot = boxes_[box->BoxKind()];
    // A box that no longer holds the slot must not clear its successor.
    if (slot == box)
        slot = nullptr;
}

// Carries a change in one box over to its partners. Text that is not an item empties the partner.
// updating_ stops changes made here from starting a new round.
void TPostByKomLink::BoxChanged(TBaseComboBox* box) {
    if (updating_ || !lists_.Loaded())
        return;
    updating_ = true;
    const QString text = box->currentText();
    TBaseComboBox* post = boxes_[TBaseComboBox::PostNr];
    TBaseComboBox* by = boxes_[TBaseComboBox::ByNavn];
    TBaseComboBox* komNavn = boxes_[TBaseComboBox::KomNavn];
    TBaseComboBox* komNr = boxes_[TBaseComboBox::KomNr];
    switch (box->BoxKind()) {
    case TBaseComboBox::PostNr:
        if (by)
            by->SelectText(box->IsItem(text) ? QString::fromStdString(lists_.ByOfPostNr(
                                                   TPostByKomLists::PostNrOfText(text.toStdString())))
                                             : QString());
        // Must come after the town box is set, because linkKommuner reads the town to choose among
        // several municipalities.
        linkKommuner(box);
        break;
    case TBaseComboBox::ByNavn:
        if (post) {
            const int nr = box->IsItem(text) ? lists_.PostNrOfBy(text.toStdString()) : -1;
            // The number goes through the same padding as the list items, so 800 is looked up as
            // "0800" and is found.
            post->SelectText(nr >= 0 ? QString::fromStdString(TPostByKomLists::PostNrText(nr)) : QString());
        }
        linkKommuner(box);
        break;
    // The two municipality boxes only set each other; post number and town stay as they are.
    case TBaseComboBox::KomNavn:
        if (komNr) {
            const int nr = box->IsItem(text) ? lists_.KomNrOfNavn(text.toStdString()) : -1;
            komNr->SelectText(nr >= 0 ? QString::number(nr) : QString());
        }
        break;
    case TBaseComboBox::KomNr:
        if (komNavn)
            komNavn->SelectText(box->IsItem(text) ? QString::fromStdString(lists_.KomNavnOfNr(text.toInt()))
                                                  : QString());
        break;
    }
    updating_ = false;
}

void TPostByKomLink::linkKommuner(TBaseComboBox* from) {
    TBaseComboBox* komNavn = boxes_[TBaseComboBox::KomNavn];
    TBaseComboBox* komNr = boxes_[TBaseComboBox::KomNr];
    if (!from || !lists_.Loaded())
        return;
    // BoxChanged calls with the flag already set, SetKomLinkToPostBy without it, so the old value
    // is put back at the end instead of false.
    const bool wasUpdating = updating_;
    updating_ = true;
    if (komLinkToPostBy_) {
        // The kind of the starting box decides which look-up is used. When nothing is found, valg
        // comes back empty and both municipality boxes end up empty.
        const TPostNrByNavnObj* post =
            from->BoxKind() == TBaseComboBox::PostNr
                ? lists_.FindPostNr(TPostByKomLists::PostNrOfText(from->currentText().toStdString()))
                : lists_.FindBy(from->currentText().toStdString());
        TBaseComboBox* by = boxes_[TBaseComboBox::ByNavn];
        const TPostByKomLists::KomValg valg =
            lists_.KommunerAf(post, by ? by->currentText().toStdString() : "");
        for (TBaseComboBox* b : {komNavn, komNr})
            if (b) {
                QSignalBlocker block(b);
                b->clear();
            }
        if (komNavn) {
            QSignalBlocker block(komNavn);
            komNavn->addItems(toItems(valg.Navne));
            komNavn->SelectText(QString::fromStdString(valg.Valgt));
        }
        if (komNr) {
            QSignalBlocker block(komNr);
            komNr->addItems(toItems(valg.Numre));
            // The number is derived from the chosen name, not taken from the list position, so
            // both boxes show the same municipality.
            const int nr = valg.Valgt.empty() ? -1 : lists_.KomNrOfNavn(valg.Valgt);
            komNr->SelectText(nr >= 0 ? QString::number(nr) : QString());
        }
    } else {
        // Without the link to post number and town, both boxes offer the full lists and keep their
        // text where it is still an item.
        for (TBaseComboBox* b : {komNavn, komNr})
            if (b)
                b->Fill(lists_);
    }
    updating_ = wasUpdating;
}

} // namespace kursvang
