// No exception of an event handler reaches Qt's event loop: it becomes a message and the
// program goes on with the open base as it was.
#include "ApplicationEskolan.h"
#include "InteractionScriptee.h"

#include "KalShell.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

#include <gtest/gtest.h>

#include <new>
#include <stdexcept>

namespace {

// A screen whose handler of the user's event fails as a print engine or a model might.
class EcranEnPanne : public QWidget {
 public:
  int Panne = 0;
  int Recus = 0;

 protected:
  bool event(QEvent* e) override {
    if (e->type() != QEvent::User) return QWidget::event(e);
    ++Recus;
    if (Panne == 1) throw std::runtime_error("Imprimante sélectionnée incorrecte");
    if (Panne == 2) throw std::bad_alloc();
    if (Panne == 3) throw 42;
    return true;
  }
};

TEST(ApplicationEskolan, UneExceptionDUnGestionnaireDEvenementEstUnMessage) {
  InteractionScriptee interaction;
  FixerInteraction(&interaction);
  FichierKAL.FixerModifie(true);  // the user's unsaved work
  EcranEnPanne ecran;
  const struct {
    int Panne;
    const char* Cause;
  } cas[] = {{1, "Imprimante sélectionnée incorrecte"}, {2, "std::bad_alloc"}, {3, "erreur inconnue"}};
  for (const auto& c : cas) {
    SCOPED_TRACE(c.Panne);
    interaction.Messages.clear();
    ecran.Panne = c.Panne;
    QEvent e(QEvent::User);
    bool traite = true;
    EXPECT_NO_THROW(traite = LivrerSansException([&] { return QCoreApplication::instance()->notify(&ecran, &e); }));
    EXPECT_FALSE(traite);
    ASSERT_EQ(interaction.Messages.size(), 1u);
    EXPECT_EQ(interaction.Messages[0], QStringLiteral("Une erreur a interrompu l'opération en cours :\n%1\n\n"
                                                      "Le programme continue et la base ouverte reste ouverte.")
                                           .arg(QString::fromUtf8(c.Cause)));
    EXPECT_EQ(interaction.Genres[0], GenreAlerte);
  }
  // The next event is handled as usual, and the base keeps its unsaved changes.
  ecran.Panne = 0;
  QEvent e(QEvent::User);
  EXPECT_TRUE(LivrerSansException([&] { return QCoreApplication::instance()->notify(&ecran, &e); }));
  EXPECT_EQ(ecran.Recus, 4);
  EXPECT_TRUE(FichierKAL.Modifie());
  FichierKAL.FixerModifie(false);
  FixerInteraction(nullptr);
}

}  // namespace
