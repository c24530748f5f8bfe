/*
 * Shows a small wait window while a print engine runs and lets the user ask for it to stop.
 * Executer builds the window, publishes it through the PatienterImp global and hands the engine to
 * the base class. The button sets Interrompu after a confirmation, and AttentePatienterImp gives
 * engines access to both the window and that flag without their knowing this class.
 */
#include "PatienterImp.h"

#include "Interaction.h"
#include "Traduc.h"
#include "VCLAlign.h"
#include "VCLGraphique.h"

#include <QFontMetrics>

using namespace Qt::StringLiterals;

TPatienterImp* PatienterImp = nullptr;

namespace {

// Looks up a text by number and falls back to ParDefaut when the lookup leaves the string empty,
// so the button and question keep a wording.
QString Ressource(int Numero, const QString& ParDefaut) {
  QString t;
  ChaineRessource(Numero, t);
  return t.isEmpty() ? ParDefaut : t;
}

}  // namespace

TPatienterImp::TPatienterImp(QWidget* Owner, const QString& Message)
    : TFenetrePatience(Owner, u"PatienterImp"_s, u"Patientez"_s, 172, 182) {
  Panel1->SetBevelInner(bvLowered);
  Panel1->SetBevelWidth(2);
  Panel1->SetColor(clSilver);

  Panel3 = new QWidget(Panel1);
  Panel3->setObjectName(u"Panel3"_s);
  Panel3->resize(Panel3->width(), 10);
  FixerAlign(Panel3, alTop);

  Image1 = new QLabel(Panel1);
  Image1->setObjectName(u"Image1"_s);
  Image1->setAlignment(Qt::AlignCenter);
  Image1->setGeometry(4, 14, 164, 107);
  Image1->setPixmap(QPixmap::fromImage(ImagePatienter().scaled(164, 107, Qt::KeepAspectRatio)));

  Interrompre = new QPushButton(Ressource(25027, u"  Interrompre"_s), Panel1);
  Interrompre->setObjectName(u"Interrompre"_s);
  Interrompre->setGeometry(4, 122, 163, 25);
  QFont gras = Interrompre->font();
  gras.setBold(true);
  Interrompre->setFont(gras);
  connect(Interrompre, &QPushButton::clicked, this, [this] { InterrompreClick(); });

  Texte = new TGraphicPanel(Panel1);
  Texte->setObjectName(u"Texte"_s);
  Texte->setGeometry(4, 152, 164, 25);
  Texte->SetCaption(u"Loading..."_s);

  Bevel1 = new QFrame(Panel1);
  Bevel1->setObjectName(u"Bevel1"_s);
  Bevel1->setFrameShape(QFrame::HLine);
  Bevel1->setFrameShadow(QFrame::Raised);
  Bevel1->resize(Bevel1->width(), 2);
  FixerAlign(Bevel1, alBottom);

  AlignerControles(this, rect());
  Panel1->Realigner();

  const QFont police = PolicePoints(u"Arial"_s, 10, true, DpiEcran());
  Texte->setFont(police);
  // The message is measured in the font it will be shown in. With the label 164 wide, a message of
  // 300 pixels exceeds 160, so the window becomes 308 wide and the panel is laid out again before
  // the label takes its new width.
  const int w = QFontMetrics(police).horizontalAdvance(Message);
  if (w > Texte->width() - 4) {
    resize(w + 8, height());
    AlignerControles(this, rect());
    Panel1->Realigner();
    Texte->resize(std::max(Panel1->width() - 8, 0), Texte->height());
  }
  Texte->SetCaption(Message);
  Interrompre->resize(std::max(Panel1->width() - 8, 0), Interrompre->height());
  Interrompu = 0;
  Centrer();
}

TPatienterImp::~TPatienterImp() {
  // The global is cleared only if it still designates this window, so that a window already
  // restored by Executer is not lost.
  if (PatienterImp == this) PatienterImp = nullptr;
}

void TPatienterImp::Terminer() { Image1->clear(); }

void TPatienterImp::InterrompreClick() {
  if (Interrompu == 1) return;
  const int32_t r = AfficherMessage(true, Ressource(25028, u"Voulez-vous vraiment l'interrompre?"_s), QString(),
                                    GenreConfirmation, Boutons({BoutonOui, BoutonNon}));
  // Nothing is stopped here: the flag is raised and the engine has to poll it. Once it is 1,
  // further clicks ask nothing.
  if (r == mrYes) Interrompu = 1;
}

void TPatienterImp::Executer(const QString& Message, const std::function<void()>& Moteur) {
  TPatienterImp f(nullptr, Message);
  TPatienterImp* precedent = PatienterImp;
  PatienterImp = &f;
  // Declared after f, so it is destroyed before it, also on an exception: the global returns to
  // the previous window, or to null, before this one disappears.
  struct Retablir {
    TPatienterImp* Precedent;
    ~Retablir() { PatienterImp = Precedent; }
  } retablir{precedent};
  f.ExecuterOperation(Moteur);
}

TInterfaceAttenteImpression& AttentePatienterImp() {
  struct Attente : TInterfaceAttenteImpression {
    void Executer(const QString& Message, const std::function<void()>& Moteur) override {
      TPatienterImp::Executer(Message, Moteur);
    }
    // Without a wait window the answer is false, so an engine run outside Executer does not see an
    // interruption.
    bool Interrompu() const override { return PatienterImp != nullptr && PatienterImp->Interrompu != 0; }
  };
  static Attente Instance;
  return Instance;
}
