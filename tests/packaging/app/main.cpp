// An application that knows the engine only through its installed umbrella header and library.
#include <Orna/Orna.h>

#include <iostream>

int main()
{
    Orna::CFile file("Textures/wall.bmp");
    Orna::CRectangle area(10, 10, 620, 460);
    std::cout << "Orna " << Orna::VersionNumbers() << ": " << file.Filename() << " in " << area << "\n";
    return file.Extension() == "bmp" ? 0 : 1;
}
