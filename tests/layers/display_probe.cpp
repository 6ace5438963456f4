// Must not link: asks for the desktop display without linking the display driver.
extern "C" void WinUseQtDisplay(void);

int main() {
  WinUseQtDisplay();
  return 0;
}
